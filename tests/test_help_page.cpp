// The help page: the help text's exact Windows-1252 bytes, its heading and the parameter record.
#include "tests/desktop_test.h"

#include "records/app_state.h"
#include "records/settings.h"
#include "ui/help_page.h"
#include "ui/main_window.h"
#include "tests/expected_help.h"

namespace {

// SetUp opens the main window after the base set-up, so each test can show the help page at once.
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
    EXPECT_EQ(ExpectedHelpPage(""), Desktop.pageText);
    EXPECT_FALSE(AppState.listPageActive);
    EXPECT_EQ(TextPageControl, Desktop.focus);
}

TEST_F(HelpPageTest, TheParameterRecordFollowsUnchangedEvenWhenItHoldsThePlaceholder)
{
    // The title group holds %1% itself. Text put in for the placeholder must not be searched
    // again, or this record would come out changed.
    parameterEcho = "Titre=%1%\r\nBoutton=\r\nStatus=\r\nMenu=\r\nWindowsStyle=0;0";
    ShowHelpPage();
    EXPECT_EQ(ExpectedHelpPage(parameterEcho), Desktop.pageText);
}

TEST_F(HelpPageTest, AHelpPageReplacesWhateverTheTextPageShowed)
{
    Desktop.pageText = "an information page";
    // The second call starts from a page that already holds the help text, so appending instead of
    // replacing would double it.
    ShowHelpPage();
    ShowHelpPage();
    EXPECT_EQ(ExpectedHelpPage(""), Desktop.pageText);
}

}  // namespace
