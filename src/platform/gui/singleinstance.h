#pragma once

#include <QObject>

#include <memory>

// One running copy per user, named after a fixed marker. The first copy holds a lock for its whole
// life (the system frees it when the process ends, however it ends) and listens for a second copy's
// request to bring its main window forward.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        Sole,         // this copy holds the lock and listens for a second copy
        AnotherRuns,  // a running copy holds the lock
        Unavailable,  // the lock cannot be taken at all (folder missing or not writable, a file of that
                      // name that is not this user's): no sign of another copy, see lockError()
    };
    // Takes the lock in the user's runtime folder; the request channel lives beside it.
    Claim acquire();
    // Why the last acquire() gave Unavailable, for a message on standard error.
    QString lockError() const;
    // From a second copy: asks the running one to raise its main window. Returns whether it answered.
    bool askRunningCopyToRaise(int timeoutMs = 1000);

Q_SIGNALS:
    // In the running copy: a second copy asked for the main window.
    void raiseRequested();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
