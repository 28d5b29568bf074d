#pragma once

// What a class starts with, and the dialog where the teacher chooses it.

#include "classroom/Classroom.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace tolvane::explorer {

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

}
