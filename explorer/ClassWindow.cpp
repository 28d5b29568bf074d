/*
 * Runs a class from the teacher's side: it opens the classroom and its server, shows the address
 * to join, and follows the answers until the question closes. A change reported by the server is
 * queued to Refresh(), which reads the class's present state instead of being told what changed.
 * The first Refresh() that finds the question closed goes on to ShowClosed(), which saves the
 * answers and emits Saved for the explorer to open the population. Closing the window stops the
 * server and saves once more.
 */
#include "ClassWindow.h"

#include "platform/core/FileOutput.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QHeaderView>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cmath>

namespace tolvane::explorer {

// An exception from OpenClassroom leaves the constructor before any widget is made;
// ExplorerWindow::StartClass catches it and tells the teacher.
ClassWindow::ClassWindow(const ClassStart& start, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_start(start)
{
    const classroom::ClassFiles files { start.dataFile.toStdString(), start.networkFile.toStdString(), start.journal.toStdString() };
    // A continued class is opened without settings, since those in `start` are only the defaults
    // of a ClassStart filled with a journal.
    classroom::Classroom room = classroom::OpenClassroom(start.resume ? std::nullopt : std::optional(start.settings), files, start.options, start.replace);
    m_class = std::move(room.theClass);
    m_server = std::move(room.server);
    m_files = room.files;
    // Read back from the class, so that for a continued one askExit and askNames below are the
    // class's own and not those of `start`.
    m_start.settings = m_class->Settings();
    m_savedOnce = start.replace == Replace::Always;  // the teacher agreed to replace them

    setWindowTitle(tr("Class"));
    // The address may break after its slashes on a narrow screen (a break
    // that is not a character a phone's user would type).
    QString shown = StudentAddress();
    shown.replace(QStringLiteral("/"), QStringLiteral("/\u200b"));
    m_address = new QLabel(shown);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_address->setWordWrap(true);
    QFont large = m_address->font();
    large.setPointSizeF(large.pointSizeF() * 1.8);
    large.setBold(true);
    m_address->setFont(large);
    m_address->setAccessibleName(tr("The class's address"));
    // The description and the tooltip take the address as it is, without the invisible breaks put
    // into the label's text.
    m_address->setAccessibleDescription(StudentAddress());
    m_address->setToolTip(StudentAddress());
    const classroom::QrCode code = classroom::MakeQrCode(StudentAddress().toStdString());
    // Four light modules are left free on each side, the quiet zone a QR code needs to be read: a
    // code of 25 modules makes an image of 33. Pixels start at 1, which is white in this format,
    // and dark modules are set to 0.
    QImage image(code.size + 8, code.size + 8, QImage::Format_Mono);
    image.fill(1);
    for (int row = 0; row < code.size; ++row)
        for (int column = 0; column < code.size; ++column)
            if (code.dark[static_cast<std::size_t>(row * code.size + column)])
                image.setPixel(column + 4, row + 4, 0);
    m_qr = new QLabel;
    // Large enough to scan from the back of a room, on any screen.
    const int module = std::clamp(screen() ? screen()->availableGeometry().height() / 160 : 5, 3, 8);
    // Scaling by a whole number keeps the modules square and sharp. An available height of 1080
    // gives 6 pixels a module, so an image of 33 modules becomes 198 pixels wide; a height of 400
    // would give 2 and is raised to 3.
    m_qr->setPixmap(QPixmap::fromImage(image.scaled(image.width() * module, image.height() * module)));
    m_qr->setAccessibleName(tr("QR code of the class's address"));
    // The short address and the code for a phone whose camera will not read
    // the QR code: typed, not scanned.
    m_joinCode = new QLabel(tr("or open %1 and type the code %2")
                                .arg(QString::fromStdString(m_server->ShortAddress()).toHtmlEscaped(),
                                    QStringLiteral("<span style=\"font-size:x-large; font-weight:bold; letter-spacing:3px\">%1</span>")
                                        .arg(QString::fromStdString(classroom::ShownJoinCode(m_class->JoinCode())))));
    // Rich text is needed for the enlarged code, which is why the address is escaped before it
    // goes into the same string.
    m_joinCode->setTextFormat(Qt::RichText);
    m_joinCode->setWordWrap(true);
    m_joinCode->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_joinCode->setAccessibleName(tr("The class's short address and code"));
    m_count = new QLabel;
    m_count->setFont(large);
    m_count->setAccessibleName(tr("Students who answered"));
    m_unanswered = new QLabel;
    m_unanswered->setWordWrap(true);
    m_lock = new QPushButton(tr("Lock joining"));
    m_lock->setToolTip(tr("No new phone joins while locked; the students in can still change their answers."));
    connect(m_lock, &QPushButton::clicked, this, [this] { SetLocked(!m_class->IsLocked()); });
    m_students = new QPushButton(tr("Students…"));
    m_students->setToolTip(tr("Who joined, by number, with their answers: one you do not know of can be removed."));
    connect(m_students, &QPushButton::clicked, this, &ClassWindow::ShowStudents);
    m_note = new QLabel(tr("Open the address on a phone, or scan the code. Answers can be changed until the question is closed."));
    m_note->setWordWrap(true);
    m_close = new QPushButton(tr("Close the question"));
    m_close->setMinimumWidth(m_close->sizeHint().width() + m_close->fontMetrics().averageCharWidth() * 4);
    connect(m_close, &QPushButton::clicked, this, &ClassWindow::CloseQuestion);
    m_entries = new AnswerHistogram(tr("Entry thresholds (%)"));
    m_exits = new AnswerHistogram(tr("Exit thresholds (%)"));
    // When exits are not asked for, this chart stays hidden and Refresh() does not feed it.
    m_exits->setVisible(m_start.settings.askExit);
    m_network = new ClassNetworkView;
    // The network and its button wait for ShowClosed(), as the ties come with the population.
    m_network->setVisible(false);
    m_cascade = new QPushButton(tr("Run from the clicked"));
    m_cascade->setMinimumWidth(m_cascade->sizeHint().width() + m_cascade->fontMetrics().averageCharWidth() * 2);
    m_cascade->setVisible(false);
    m_cascadeText = new QLabel;
    m_cascadeText->setObjectName(QStringLiteral("cascadeText"));
    m_cascadeText->setVisible(false);
    connect(m_cascade, &QPushButton::clicked, this, &ClassWindow::RunCascade);
    // The text may still tell the result of a cascade from other seeds, so a change of seeds puts
    // the hint back.
    connect(m_network, &ClassNetworkView::SeedsChanged, this, [this] { m_cascadeText->setText(tr("Click the students to start from.")); });

    auto* top = new QHBoxLayout;
    top->addWidget(m_qr, 0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    words->addWidget(new QLabel(tr("Open on your phone:")));
    words->addWidget(m_address);
    words->addWidget(m_joinCode);
    words->addWidget(m_count);
    words->addWidget(m_unanswered);
    words->addWidget(m_note);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_close);
    buttons->addWidget(m_lock);
    buttons->addWidget(m_students);
    buttons->addStretch();
    words->addLayout(buttons);
    words->addStretch();
    top->addLayout(words, 1);
    auto* charts = new QHBoxLayout;
    charts->addWidget(m_entries, 1);
    charts->addWidget(m_exits, 1);
    auto* network = new QVBoxLayout;
    network->addWidget(m_network, 1);
    auto* networkRow = new QHBoxLayout;
    networkRow->addWidget(m_cascade);
    networkRow->addWidget(m_cascadeText, 1);
    network->addLayout(networkRow);
    charts->addLayout(network, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(charts, 1);

    // The server tells of each change on its own thread; the window looks
    // on its own.
    QPointer<ClassWindow> self(this);
    m_server->Watch([self] {
        if (self)
            QMetaObject::invokeMethod(
                self.data(), [self] { if (self) self->Refresh(); }, Qt::QueuedConnection);
    });
    // A class continued after its question closed shows its population
    // once the window is up.
    QMetaObject::invokeMethod(
        this, [this] { Refresh(); }, Qt::QueuedConnection);
    // Fills the labels at once. The Refresh() queued above runs only when control is back in the
    // event loop, after StartClass has connected Saved; called directly, it would emit Saved for a
    // closed class with nobody listening.
    ShowCount();
}

ClassWindow::~ClassWindow()
{
    // A window deleted along with its parent gets no closeEvent, so the server is stopped here as
    // well. After an ordinary close this is the second call to Stop().
    if (m_server)
        m_server->Stop();
}

QString ClassWindow::StudentAddress() const
{
    return QString::fromStdString(m_server->StudentAddress());
}

QString ClassWindow::ProjectorAddress() const
{
    return QString::fromStdString(m_server->ProjectorAddress());
}

QString ClassWindow::CountText() const
{
    return m_count->text();
}

QString ClassWindow::CascadeText() const
{
    return m_cascadeText->text();
}

void ClassWindow::ShowCount()
{
    m_count->setText(tr("%1 answered (%2 joined)").arg(m_class->Answered()).arg(m_class->Joined()));
    QStringList more;
    if (const int unanswered = m_class->Unanswered(); unanswered > 0)
        more << tr("%1 joined but not answered yet").arg(unanswered);
    if (m_class->IsLocked())
        more << tr("Joining is locked.");
    m_unanswered->setText(more.join(QStringLiteral(" · ")));
    m_unanswered->setVisible(!more.isEmpty());
    // The button names what the next click will do, as its handler asks for the opposite of the
    // present state.
    m_lock->setText(m_class->IsLocked() ? tr("Open joining again") : tr("Lock joining"));
    m_lock->setEnabled(!m_class->IsClosed());
}

void ClassWindow::SetLocked(bool locked)
{
    try {
        m_class->Lock(locked);
    } catch (const std::exception& error) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(error.what()));
    }
    // Also after a failure, so that the button shows the state the class really has.
    ShowCount();
}

void ClassWindow::ShowStudents()
{
    // The dialog does not block the window, and the class goes on behind it. Its table is filled
    // on opening and after a removal, not as answers come in.
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("students"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Students"));
    auto* table = new QTableWidget(0, 4, dialog);
    table->setHorizontalHeaderLabels({ tr("Number"), tr("Pseudonym"), tr("Entry"), tr("Exit") });
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    // Columns are hidden, not left out, so the column numbers used in `fill` hold whatever the
    // settings.
    table->setColumnHidden(1, !m_class->Settings().askNames);
    table->setColumnHidden(3, !m_class->Settings().askExit);
    auto* remove = new QPushButton(tr("Remove the student"));
    remove->setObjectName(QStringLiteral("removeStudent"));
    remove->setToolTip(tr("Their answer goes with them, and their phone is told."));
    auto* close = new QPushButton(tr("Close"));
    const auto fill = [this, table, remove] {
        const auto rows = m_class->Students();
        table->setRowCount(static_cast<int>(rows.size()));
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const auto& row = rows[static_cast<std::size_t>(i)];
            const auto cell = [&](int column, const QString& text) { table->setItem(i, column, new QTableWidgetItem(text)); };
            cell(0, QString::number(row.number));
            cell(1, row.answer ? QString::fromStdString(row.answer->name) : QString());
            cell(2, row.answer ? QString::number(row.answer->entry) : tr("not answered"));
            // An answer without an exit level means "never", while a student who has not answered
            // gets an empty cell.
            cell(3, row.answer && m_class->Settings().askExit ? (row.answer->exit ? QString::number(*row.answer->exit) : tr("never")) : QString());
        }
        remove->setEnabled(!m_class->IsClosed() && !rows.empty());
    };
    fill();
    connect(remove, &QPushButton::clicked, dialog, [this, table, fill, dialog] {
        const int row = table->currentRow();
        // The current row is -1 while nothing is selected.
        if (row < 0 || !table->item(row, 0))
            return;
        // The student is known by the number in the cell, not by the row: the class may have
        // changed since the table was filled, and rows shift when someone is removed.
        const int number = table->item(row, 0)->text().toInt();
        if (QMessageBox::question(dialog, tr("Students"), tr("Remove student %1? Their answer goes too.").arg(number)) != QMessageBox::Yes)
            return;
        const classroom::Outcome removed = m_class->Remove(number);
        if (!removed)
            QMessageBox::warning(dialog, tr("Students"), QString::fromStdString(removed.message));
        // Filled again even when the removal was refused, since the list may be out of date;
        // Refresh() then brings the window's counts and bars into line.
        fill();
        Refresh();
    });
    connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(table, 1);
    layout->addLayout(buttons);
    dialog->resize(std::max(420, table->horizontalHeader()->length() + 40), 360);
    dialog->show();
}

void ClassWindow::Refresh()
{
    ShowCount();
    m_entries->SetCounts(m_class->EntryCounts());
    if (m_start.settings.askExit)
        m_exits->SetCounts(m_class->ExitCounts());
    // Closed here or from the projector page: the same either way.
    if (m_class->IsClosed() && !m_shownClosed)
        ShowClosed();
}

// Returns the problem as text, empty when there was none. Until a save has gone through, or the
// teacher has agreed to replace files, it asks with Replace::Never; after that the files are this
// class's own, so the save on closing the window may replace the one made when the question
// closed. Only an OutputError becomes text; other exceptions pass on to the caller.
QString ClassWindow::Save()
{
    try {
        if (classroom::SaveAnswers(*m_class, m_files, m_savedOnce ? Replace::Always : Replace::Never))
            m_savedOnce = true;
    } catch (const OutputError& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

void ClassWindow::CloseQuestion()
{
    try {
        // If this throws, the window is left as it was, with the button still enabled for another
        // try.
        m_server->Close();
    } catch (const std::exception& error) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(error.what()));
        return;
    }
    // Shows the closing now; the server's own notice may queue another Refresh(), which finds
    // m_shownClosed set.
    Refresh();
}

void ClassWindow::ShowClosed()
{
    // Set before anything else, because a message box below runs an event loop in which a queued
    // Refresh() can arrive. With the flag still false, that one would enter here again and save
    // and announce the class twice.
    m_shownClosed = true;
    m_close->setEnabled(false);
    m_lock->setEnabled(false);
    m_note->setText(tr("Closed: each phone now shows its fate."));
    const auto population = m_class->Population();
    // Without names there is nobody to pick in the picture, so the network stays hidden.
    if (m_start.settings.askNames && population && !population->names.empty()) {
        m_network->SetNetwork(population->names, population->ties);
        m_network->setVisible(true);
        m_cascade->setVisible(true);
        m_cascadeText->setVisible(true);
        m_cascadeText->setText(tr("Click the students to start from."));
    }
    const QString problem = Save();
    // Saved is not emitted after a failed save, since the listener opens the data file it names.
    // Closing the window tries the save again.
    if (!problem.isEmpty()) {
        QMessageBox::critical(this, windowTitle(), problem);
        return;
    }
    // With no answers there is no population to open.
    if (m_class->Answered() > 0)
        emit Saved(QString::fromStdString(m_files.data), QString::fromStdString(m_files.network), m_class->Settings().start);
}

void ClassWindow::RunCascade()
{
    // Seeds are indices into the names given to SetNetwork(), which came from this same class's
    // population. Without a result the picture and text stay as they are.
    const auto cascade = m_class->Cascade(m_network->Seeds());
    if (!cascade)
        return;
    m_network->SetFinal(cascade->finalState);
    // The entries are added up as a count, which needs them to be 0 or 1: 1, 0, 1, 1 reads as 3 of
    // 4 taking part.
    int taking = 0;
    for (const std::uint8_t in : cascade->finalState)
        taking += in;
    // The levels include the one at the start, so four levels are three steps.
    const int steps = static_cast<int>(cascade->levels.size()) - 1;
    m_cascadeText->setText(steps == 1 ? tr("%1 of %2 taking part after 1 step").arg(taking).arg(cascade->finalState.size())
                                      : tr("%1 of %2 taking part after %3 steps").arg(taking).arg(cascade->finalState.size()).arg(steps));
}

void ClassWindow::closeEvent(QCloseEvent* event)
{
    // The teacher is asked only if the question is open and somebody has answered; otherwise the
    // window closes without a question.
    if (!m_class->IsClosed() && m_class->Answered() > 0) {
        const auto answer = QMessageBox::question(this, windowTitle(),
            tr("Stop the class? The question is still open; the answers so far are saved, and the class can be continued from its journal."));
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    // The server stops before the save: the other way round, an answer arriving between the two
    // would be missing from the files.
    m_server->Stop();
    const QString problem = Save();
    // A failed save is reported, but it does not keep the window open.
    if (!problem.isEmpty())
        QMessageBox::critical(this, windowTitle(), problem);
    event->accept();
}

}
