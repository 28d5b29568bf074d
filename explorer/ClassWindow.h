#pragma once

// A class that takes part, from the explorer: the window the projector shows
// while the students answer (the address, its QR code, the short address and
// code, the count and the histograms, live), the buttons that close the
// question and lock joining, the students, and the class's network to start
// cascades from. The class and its server are classroom/'s, which the
// companion starts too.

#include "ClassPictures.h"
#include "StartClassDialog.h"

#include "classroom/Classroom.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace tolvane::explorer {

class ClassWindow : public QWidget {
    Q_OBJECT
public:
    // Starts the class and listens; throws std::runtime_error with the
    // reason when it cannot (a journal in the way, the port taken …), and
    // leaves no file behind then.
    explicit ClassWindow(const ClassStart& start, QWidget* parent = nullptr);
    ~ClassWindow() override;

    QString StudentAddress() const;
    QString ProjectorAddress() const;
    const AnswerHistogram& Entries() const { return *m_entries; }
    const AnswerHistogram& Exits() const { return *m_exits; }
    ClassNetworkView& Network() { return *m_network; }
    QString CountText() const;
    QString CascadeText() const;
    const classroom::Class& TheClass() const { return *m_class; }
    // The teacher's hand on who is in the class.
    void SetLocked(bool locked);
    void ShowStudents();
    // Runs the class network from the seeds clicked; the level reached.
    void RunCascade();

public slots:
    // Closes the question: the phones hear their fates, the answers are saved
    // and the explorer shows the class's population.
    void CloseQuestion();

signals:
    // The answers are saved in `dataFile` (and the network in `networkFile`).
    void Saved(const QString& dataFile, const QString& networkFile, double start);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Refresh();
    void ShowCount();
    void ShowClosed();
    QString Save();

    ClassStart m_start;
    classroom::ClassFiles m_files;
    std::unique_ptr<classroom::Class> m_class;
    std::unique_ptr<classroom::Server> m_server;
    bool m_savedOnce = false;
    bool m_shownClosed = false;
    QLabel* m_address;
    QLabel* m_joinCode;
    QLabel* m_unanswered;
    QPushButton* m_lock;
    QPushButton* m_students;
    QLabel* m_qr;
    QLabel* m_count;
    QLabel* m_note;
    AnswerHistogram* m_entries;
    AnswerHistogram* m_exits;
    ClassNetworkView* m_network;
    QPushButton* m_close;
    QPushButton* m_cascade;
    QLabel* m_cascadeText;
};

}
