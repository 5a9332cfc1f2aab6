#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What the player will do with a descriptor that it does not simply draw:
// every token it skips and every record that ends the replay early.
struct Finding {
    int line, column;
    std::string message;
};

// Reads the file to its end (or to END) without drawing anything.
std::vector<Finding> checkDescriptor(std::FILE* file);
