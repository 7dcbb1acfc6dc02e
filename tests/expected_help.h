// The help page as a reader expects it, shared by the unit tests and the end-to-end cases: the lines
// written in UTF-8 as they read, turned into the Windows-1252 bytes the program shows.
#pragma once
#include <string>

#include "brindelle_version.h"

inline std::string Windows1252(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); i++) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80)
            out += static_cast<char>(c);
        else   // only Latin-1 letters are written here: two UTF-8 bytes each
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    }
    return out;
}

inline const char* const ExpectedHelpLines[] = {
    "Brindelle " BRINDELLE_VERSION,
    "Cet utilitaire énumère les application actives et permet de les mettre au premier plan.",
    "Il est possible de traduire les éléments en passant des paramètres à l'éxécution de l'utilitaire.",
    "Les paramètres sont regroupé par thème grâce à des guillemets.",
    "1 = Titre de la fenêtre",
    "2 = Boutons",
    "3 = Status",
    "4 = Menu",
    "5 = WindowsStyle",
    "",
    "Les éléments d'un groupes sont séparé par des point-virgules.",
    "",
    "Exemple de traduction en anglais :",
    "brindelle.exe \"Brindelle\" \"Activate;Cancel;Minimize all\" \"Minimized;Maximized\" "
    "\"Minimize;Restore;Maximize;Close;Actualize;Info\"",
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

// Line 14, the English example: the program's file name, then the groups a user passes it.
inline std::string HelpExample() { return Windows1252(ExpectedHelpLines[14 - 1]); }
inline std::string HelpExampleGroups()
{
    std::string example = HelpExample();
    return example.substr(example.find(' ') + 1);
}

// Every line ends with CR LF, the heading's included; the parameters as read follow unchanged.
inline std::string ExpectedHelpPage(const std::string& echo)
{
    std::string page;
    for (const char* line : ExpectedHelpLines)
        page += Windows1252(line) + "\r\n";
    return page + echo;
}
