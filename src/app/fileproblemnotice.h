#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

class FileProblems;
struct FileProblem;


// Tells the user, in the pet's own words, what happened to one of its files that could not be read or
// written: which file, what went wrong and where a kept-aside copy lies. One box, not modal, so the pets
// and a quit signal go on meanwhile; problems that come while it is open are added to it. Each file is
// told once a run (FileProblems sees to that). The problems outlive this object.
class FileProblemNotice : public QObject {
    Q_OBJECT
public:
    explicit FileProblemNotice(FileProblems &problems, QObject *parent = nullptr);
    ~FileProblemNotice() override;

    // The words for one problem.
    static QString text(const FileProblem &problem);
    // The box while it is shown, else nullptr.
    QMessageBox *box() const { return m_box; }

private:
    void show(const QString &text);

    FileProblems &m_problems;
    QPointer<QMessageBox> m_box;
};
