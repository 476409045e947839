/*
 * Turns each reported file problem into a sentence, prints it to stderr on the reporting thread
 * and queues it for the thread that owns the message box. Write problems have a sentence of their
 * own; for the other kinds the sentence depends on whether the file was kept aside, with the cause
 * filled in.
 */
#include "app/fileproblemnotice.h"

#include "core/fileproblems.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

QString say(const char *text)
{
    return QCoreApplication::translate("FileProblemNotice", text);
}

QString reason(const FileProblem &problem)
{
    // The write kinds never get here, since text() returns for them first; any other unlisted kind
    // reads as missing permission.
    switch (problem.kind) {
    case FileProblem::Kind::NotAFile:
        return say(QT_TRANSLATE_NOOP("FileProblemNotice", "它不是一个普通的文件"));
    case FileProblem::Kind::TooLarge:
        return say(QT_TRANSLATE_NOOP("FileProblemNotice", "它大得不像是我的文件"));
    case FileProblem::Kind::WrongShape:
        return say(QT_TRANSLATE_NOOP("FileProblemNotice", "里面的内容不是它该有的样子"));
    default:
        return say(QT_TRANSLATE_NOOP("FileProblemNotice", "我没有读它的权限"));
    }
}

} // namespace

FileProblemNotice::FileProblemNotice(FileProblems &problems, QObject *parent) : QObject(parent), m_problems(problems)
{
    // Problems come from any thread; the box belongs to this one.
    m_problems.setListener([this](const FileProblem &problem) {
        const QString words = text(problem);
        std::fprintf(stderr, "deskpet: %s\n", qPrintable(words));
        // The words are captured by value, so the queued call does not depend on the problem still
        // existing.
        QMetaObject::invokeMethod(this, [this, words] { show(words); }, Qt::QueuedConnection);
    });
}

FileProblemNotice::~FileProblemNotice()
{
    // The listener captures this object, so it is taken out before anything goes.
    m_problems.setListener({});
    delete m_box;
}

QString FileProblemNotice::text(const FileProblem &problem)
{
    const QString file = QString::fromStdString(problem.file);
    switch (problem.kind) {
    case FileProblem::Kind::ReadOnly:
        return tr("%1 是只读的。我照着它来,但这次不会写它:这次的改动到我退出时就没了。").arg(file);
    case FileProblem::Kind::DiskFull:
        return tr("%1 没能写进去:磁盘满了。这次的改动没有保存下来。").arg(file);
    case FileProblem::Kind::CannotWrite:
        return tr("%1 没能写进去:我没有写它的权限。这次的改动没有保存下来。").arg(file);
    case FileProblem::Kind::WriteFailed:
        return tr("%1 没能写进去:写的时候出了错。这次的改动没有保存下来。").arg(file);
    default:
        break;
    }
    // One arg() call fills all the places in a single pass, so a "%2" inside a file name stays as
    // it is.
    if (!problem.keptAside.empty())
        return tr("%1 我读不了:%2。我没有覆盖它,而是原样挪到了 %3,换了一份新的。")
            .arg(file, reason(problem), QString::fromStdString(problem.keptAside));
    return tr("%1 我读不了:%2,也没法把它挪开。我一点也没动它;这次先用默认的在内存里过,不会写这个文件。")
        .arg(file, reason(problem));
}

void FileProblemNotice::show(const QString &text)
{
    // A closed box deletes itself, which empties the QPointer; the next problem then opens a new
    // box.
    if (m_box) {
        m_box->setText(m_box->text() + QStringLiteral("\n\n") + text);
        return;
    }
    m_box = new QMessageBox(QMessageBox::Warning, tr("我的文件出了点状况"), text, QMessageBox::Ok);
    m_box->setObjectName(QStringLiteral("文件提醒"));
    m_box->setAttribute(Qt::WA_DeleteOnClose);
    m_box->setModal(false);
    m_box->show();
}
