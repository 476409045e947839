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

    // Takes the marker. True when this copy is now the only one.
    bool acquire();
    // From a second copy: asks the running one to raise its main window. Returns whether it answered.
    bool askRunningCopyToRaise(int timeoutMs = 1000);

Q_SIGNALS:
    // In the running copy: a second copy asked for the main window.
    void raiseRequested();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
