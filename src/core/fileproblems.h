#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Something the user should hear about one of the program's own files (settings, diary, companion
// programs): a file that is there but could not be read, so it was kept aside or left alone, or a
// write that did not happen. Paths are UTF-8.
struct FileProblem {
    enum class Kind {
        CannotRead, // no permission to read it, or the folder cannot be entered
        NotAFile,   // a folder, a FIFO, a device or a link to nowhere where a file belongs
        TooLarge,   // far larger than any such file of ours
        WrongShape, // readable, but not what the file should hold
        ReadOnly,   // made read-only: read, never written this run
        CannotWrite, // a write was refused: no permission, a read-only disk
        WriteFailed, // a write failed for another reason (an I/O error, a file size limit)
        DiskFull,    // a write failed for want of space
    };
    Kind kind = Kind::CannotRead;
    std::string file;      // the file concerned
    std::string keptAside; // where the old file now lies; empty when it was left where it was

    bool isWrite() const { return kind == Kind::CannotWrite || kind == Kind::WriteFailed || kind == Kind::DiskFull; }
};

// The problems of one run, each file told once for its reading and once for its writing: a settings
// write that fails every ten seconds is one message, not hundreds. Any thread may report.
class FileProblems {
public:
    using Listener = std::function<void(const FileProblem &)>;

    // Records problem unless its file already had one of the same side (reading or writing) this run,
    // and hands a new one to the listener on the reporting thread.
    void report(FileProblem problem)
    {
        Listener listener;
        {
            std::lock_guard lock(m_mutex);
            for (const FileProblem &known : m_problems)
                if (known.file == problem.file && known.isWrite() == problem.isWrite())
                    return;
            m_problems.push_back(problem);
            listener = m_listener;
        }
        if (listener)
            listener(problem);
    }

    // Every problem recorded so far, in order.
    std::vector<FileProblem> reported() const
    {
        std::lock_guard lock(m_mutex);
        return m_problems;
    }

    // Who hears of new problems; the ones recorded before are handed over at once. An empty listener
    // stops the telling (call it before the listener goes away).
    void setListener(Listener listener)
    {
        std::vector<FileProblem> earlier;
        {
            std::lock_guard lock(m_mutex);
            m_listener = listener;
            earlier = m_problems;
        }
        if (listener)
            for (const FileProblem &problem : earlier)
                listener(problem);
    }

private:
    mutable std::mutex m_mutex;
    std::vector<FileProblem> m_problems;
    Listener m_listener;
};
