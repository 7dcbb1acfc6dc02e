// The help page: what the utility does, its command line, and the parameters as read.
#pragma once

void ShowHelpPage();
