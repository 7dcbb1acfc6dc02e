// The help page: the help text's exact Windows-1252 bytes, its heading and the parameter record.
#include "tests/desktop_test.h"

#include "app/app_state.h"
#include "app/settings.h"
#include "ui/help_page.h"
#include "ui/main_window.h"

namespace {

// The expected lines are written here in UTF-8, as a reader sees them, and turned into Windows-1252 bytes.
std::string Windows1252(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); i++) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            EXPECT_EQ(0xC0, c & 0xFC) << "only Latin-1 letters are expected";
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        }
    }
    return out;
}

const char* const HelpLines[] = {
    "Brindelle 0.2",
    "Cet utilitaire énumère les application actives et permet de les mettre au premier plan.",
    "Il est possible de traduire les éléments en passant des paramètres à l'éxécution de l'utilitaire.",
    "Les paramètres sont regroupé par thème grâce à des parenthèses.",
    "1 = Titre de la fenêtre",
    "2 = Boutons",
    "3 = Status",
    "4 = Menu",
    "5 = WindowsStyle",
    "",
    "Les éléments d'un groupes sont séparé par des point-virgules.",
    "",
    "Exemple de traduction en anglais :",
    "Quorvane.exe \"Quorvane\" \"Cancel;Activate;Minimize all\" \"Minimized;Maximized\" "
    "\"Minimize;Restore;Maximize;Close:Actualize;Info\"",
    "",
    "* Les WindowsStyle :",
    "Il est possible de paramétrer la liste des fenêtre à afficher.",
    "Pour cela l'on peut définir les WindowsStyle et WindowsStyleEx désirés ou non.",
    "La liste des WindowsStyle se trouve sur le MSDN de Microsoft, il est necessaire d'avoir une certaine "
    "expérience pour modifier ces paramètres.",
    "Les paramètres seront définit comme suit :",
    "\"WindowsStyle affichée; WindowsStyle non affichés; WindowsStyleEx affiché; WindowsStyleEx non affichés\"",
    "Par défaut les paramètres suivant sont utilisés :",
    "\"268435456;0;0;128\"",
    " ",
    "Paramètres de l'éxécution",
};

std::string ExpectedPage(const std::string& echo)
{
    std::string page;
    for (const char* line : HelpLines)
        page += Windows1252(line) + "\r\n";
    return page + echo;
}

class HelpPageTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        OpenMainWindow();
    }
};

TEST_F(HelpPageTest, WithoutParametersThePageEndsWithTheHeadingAndItsLineBreak)
{
    ShowHelpPage();
    EXPECT_EQ(ExpectedPage(""), Desktop.pageText);
    EXPECT_FALSE(AppState.listPageActive);
    EXPECT_EQ(TextPageControl, Desktop.focus);
}

TEST_F(HelpPageTest, TheParameterRecordFollowsUnchangedEvenWhenItHoldsThePlaceholder)
{
    parameterEcho = "Titre=%1%\r\nBoutton=\r\nStatus=\r\nMenu=\r\nWindowsStyle=0;0";
    ShowHelpPage();
    EXPECT_EQ(ExpectedPage(parameterEcho), Desktop.pageText);
}

TEST_F(HelpPageTest, AHelpPageReplacesWhateverTheTextPageShowed)
{
    Desktop.pageText = "an information page";
    ShowHelpPage();
    ShowHelpPage();
    EXPECT_EQ(ExpectedPage(""), Desktop.pageText);
}

}  // namespace
