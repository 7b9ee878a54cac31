// Splits a command line into arguments by the rules Windows programs use
// (the slicer's command line is built in that form): spaces and tabs
// separate, double quotes group, backslashes escape only before a quote.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> splitCommandLine(const std::string& line);

// One argument written so that splitCommandLine gives it back unchanged:
// as it is when it needs no quoting, else quoted with its quotes and the
// backslashes before them escaped.
std::string quoteArgument(const std::string& argument);
