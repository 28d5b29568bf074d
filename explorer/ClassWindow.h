#pragma once

// A class that takes part, from the explorer: the window the projector shows
// while the students answer (the address, its QR code, the count and the
// histograms, live), the button that closes the question, and the class's
// network to start cascades from. The class and its server are classroom/'s, which the companion starts too.

#include "classroom/Classroom.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tolvane::explorer {

// How many students gave each level, drawn as bars of ten levels (and one
// for "never" when exits are counted).
class AnswerHistogram : public QWidget {
    Q_OBJECT
public:
    explicit AnswerHistogram(const QString& title, QWidget* parent = nullptr);
    // 101 counts (levels 0 … 100), or 102 with "never" last.
    void SetCounts(std::vector<int> counts);
    const std::vector<int>& Counts() const { return m_counts; }
    // "0–9: 1, 10–19: 0, … 90–100: 2, never: 1": what the bars say, also the
    // widget's accessible description.
    QString BarsText() const;
    QSize sizeHint() const override { return { 360, 200 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Bar {
        QString label;
        QString tick;
        int count;
    };
    std::vector<Bar> Bars() const;
    QString m_title;
    std::vector<int> m_counts;
};

// The class network round a circle: a click makes a student a seed, and a
// cascade from the seeds colours who took part.
class ClassNetworkView : public QWidget {
    Q_OBJECT
public:
    explicit ClassNetworkView(QWidget* parent = nullptr);
    void SetNetwork(std::vector<std::string> names, std::vector<std::pair<std::uint32_t, std::uint32_t>> ties);
    void SetFinal(std::vector<std::uint8_t> final);
    const std::vector<std::uint32_t>& Seeds() const { return m_seeds; }
    void ClearSeeds();
    QPointF NodeCentre(std::uint32_t node) const;
    QSize sizeHint() const override { return { 380, 380 }; }

signals:
    void SeedsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<std::string> m_names;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_ties;
    std::vector<std::uint32_t> m_seeds;
    std::vector<std::uint8_t> m_final;
};

// What a class starts with: its settings, where it listens, its files.
struct ClassStart {
    classroom::ClassSettings settings;
    classroom::ServerOptions options;
    QString dataFile;
    // Empty: beside the data file (see OpenClassroom).
    QString networkFile;  // with names
    QString journal;
    bool resume = false;  // continue the class `journal` holds
    // Whether files already at the class's names are replaced.
    Replace replace = Replace::Never;
};

// The teacher's choices for a new class.
class StartClassDialog : public QDialog {
    Q_OBJECT
public:
    explicit StartClassDialog(QWidget* parent = nullptr);
    ClassStart Start() const;
    // Kept for the next class: the questions, the size, where it listens
    // and the folder its files go to.
    void Remember() const;

public slots:
    // Stays open, with what was chosen, when the file's folder is no folder.
    void accept() override;

private:
    void ChooseFile(QLineEdit* into, const QString& title, bool saving);
    QCheckBox* m_askExit;
    QCheckBox* m_askNames;
    QSpinBox* m_size;
    QDoubleSpinBox* m_start;
    QComboBox* m_address;
    QSpinBox* m_port;
    QLineEdit* m_dataFile;
    QLineEdit* m_certificate;
    QLineEdit* m_key;
};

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
