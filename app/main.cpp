// kestrel: the game's executable.
#include "app/App.h"

#include <iostream>
#include <string>
#include <vector>

// Drops argv[0] and returns the run's result as the exit status.
int main(int argc, char** argv) {
    return kestrel::app::runCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout);
}
