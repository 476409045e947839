#pragma once

#include "core/fileproblems.h"
#include "platform/filebytes.h"

// What the user is told for a read that found a file it cannot use (any outcome but Read and Missing;
// Read itself stands for a file of the wrong shape) and for a write that did not happen.
inline FileProblem::Kind ProblemOfRead(FileBytes::ReadOutcome outcome)
{
    switch (outcome) {
    case FileBytes::ReadOutcome::NotAFile: return FileProblem::Kind::NotAFile;
    case FileBytes::ReadOutcome::TooLarge: return FileProblem::Kind::TooLarge;
    case FileBytes::ReadOutcome::Read: return FileProblem::Kind::WrongShape;
    default: return FileProblem::Kind::CannotRead;
    }
}

inline FileProblem::Kind ProblemOfWrite(FileBytes::WriteOutcome outcome)
{
    switch (outcome) {
    case FileBytes::WriteOutcome::NoSpace: return FileProblem::Kind::DiskFull;
    case FileBytes::WriteOutcome::NoPermission: return FileProblem::Kind::CannotWrite;
    default: return FileProblem::Kind::WriteFailed;
    }
}
