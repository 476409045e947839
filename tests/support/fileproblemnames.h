#pragma once

#include "core/fileproblems.h"

// A problem's kind by name, for test expectations that read as what the user was told.
inline const char *FileProblemKindName(FileProblem::Kind kind)
{
    switch (kind) {
    case FileProblem::Kind::CannotRead: return "CannotRead";
    case FileProblem::Kind::NotAFile: return "NotAFile";
    case FileProblem::Kind::TooLarge: return "TooLarge";
    case FileProblem::Kind::WrongShape: return "WrongShape";
    case FileProblem::Kind::ReadOnly: return "ReadOnly";
    case FileProblem::Kind::CannotWrite: return "CannotWrite";
    case FileProblem::Kind::WriteFailed: return "WriteFailed";
    case FileProblem::Kind::DiskFull: return "DiskFull";
    }
    return "?";
}
