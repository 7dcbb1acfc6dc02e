// The help text, Windows-1252 bytes, CR LF between lines; literals are split after each escape.
#include "ui/help_page.h"

#include <string>

#include "brindelle_version.h"
#include "records/settings.h"
#include "ui/controls.h"
#include "ui/main_window.h"
#include "ui/text_format.h"
#include "winlist/window_manager.h"

// Builds the French help text and puts it on the text page. ShowHelpPage fills in the version,
// appends the run's parameters under their own heading, and then switches to that page.
// BRINDELLE_VERSION has to be a string literal, since it is joined to the name at compile time.
static const char ProgramVersion[] = "Brindelle " BRINDELLE_VERSION;

// A hex escape takes in every hex digit after it, so "d\xE9" "faut" written as one literal would
// read \xE9fa as a single character.
static const char HelpText[] =
    "%1%\r\n"
    "Cet utilitaire \xE9" "num\xE8" "re les application actives et permet de les mettre au premier plan.\r\n"
    "Il est possible de traduire les \xE9" "l\xE9" "ments en passant des param\xE8" "tres \xE0"
    " l'\xE9" "x\xE9" "cution de l'utilitaire.\r\n"
    "Les param\xE8" "tres sont regroup\xE9" " par th\xE8" "me gr\xE2" "ce \xE0" " des guillemets.\r\n"
    "1 = Titre de la fen\xEA" "tre\r\n"
    "2 = Boutons\r\n"
    "3 = Status\r\n"
    "4 = Menu\r\n"
    "5 = WindowsStyle\r\n"
    "\r\n"
    "Les \xE9" "l\xE9" "ments d'un groupes sont s\xE9" "par\xE9" " par des point-virgules.\r\n"
    "\r\n"
    "Exemple de traduction en anglais :\r\n"
    "brindelle.exe \"Brindelle\" \"Activate;Cancel;Minimize all\" \"Minimized;Maximized\" "
    "\"Minimize;Restore;Maximize;Close;Actualize;Info\"\r\n"
    "\r\n"
    "* Les WindowsStyle :\r\n"
    "Il est possible de param\xE9" "trer la liste des fen\xEA" "tre \xE0" " afficher.\r\n"
    "Pour cela l'on peut d\xE9" "finir les WindowsStyle et WindowsStyleEx d\xE9" "sir\xE9" "s ou non.\r\n"
    "La liste des WindowsStyle se trouve sur le MSDN de Microsoft, il est necessaire d'avoir une certaine "
    "exp\xE9" "rience pour modifier ces param\xE8" "tres.\r\n"
    "Les param\xE8" "tres seront d\xE9" "finit comme suit :\r\n"
    "\"WindowsStyle affich\xE9" "e; WindowsStyle non affich\xE9" "s; WindowsStyleEx affich\xE9"
    "; WindowsStyleEx non affich\xE9" "s\"\r\n"
    "Par d\xE9" "faut les param\xE8" "tres suivant sont utilis\xE9" "s :\r\n"
    "\"268435456;0;0;128\"\r\n"
    " ";

// The leading CR LF ends the help text's last line, which holds a lone space.
static const char ParameterHeading[] = "\r\nParam\xE8" "tres de l'\xE9" "x\xE9" "cution\r\n";

// The text is rebuilt on each call, so it shows parameterEcho as it stands then.
void ShowHelpPage()
{
    // The replacement runs before the joins, so a "%1%" inside parameterEcho stays as typed.
    UiSetPageText(WmFromAnsi(ReplaceAll(HelpText, "%1%", ProgramVersion) + ParameterHeading + parameterEcho));
    ShowPage(TextPage);
}
