#pragma once

#include <string>

// The diary's serial story: one line per day of use, in UTF-8.

// Number of lines of the story (37).
int StoryLineCount();
// Line k, counted from 1; empty text for k outside 1..StoryLineCount().
std::string StoryLine(int k);
