// A program that logs one line and prints the folder its log went to: the log test runs it
// where it was built and as copies where an installed program would stand.
#include "log/Log.h"

#include <cstdio>

int main() {
    LogMessage("probe\n");
    std::puts(LogFolder().c_str());
    return 0;
}
