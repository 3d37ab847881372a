// The folder where the user's configuration files live, by the XDG base directory rules.
#pragma once

#include <string>

// $XDG_CONFIG_HOME when it is an absolute path (a relative one is ignored, as the rules say),
// else $HOME/.config. Empty when neither is known.
std::string UserConfigFolder();
