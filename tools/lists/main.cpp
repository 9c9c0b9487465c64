/*
 * Passes every argument after the program name to RunListsTool, with errors going to stderr.
 */
#include "tools/lists/ListsTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    return kestova::RunListsTool(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
