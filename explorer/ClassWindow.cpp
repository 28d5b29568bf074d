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

AnswerHistogram::AnswerHistogram(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_counts(101, 0)
{
    setAccessibleName(title);
    setMinimumSize(180, 140);
    setAccessibleDescription(BarsText());
}

void AnswerHistogram::SetCounts(std::vector<int> counts)
{
    m_counts = std::move(counts);
    setAccessibleDescription(BarsText());
    update();
}

std::vector<AnswerHistogram::Bar> AnswerHistogram::Bars() const
{
    std::vector<Bar> bars;
    for (int bin = 0; bin < 10; ++bin) {
        int sum = 0;
        for (int level = bin * 10; level < (bin == 9 ? 101 : bin * 10 + 10); ++level)
            sum += m_counts[static_cast<std::size_t>(level)];
        bars.push_back({ bin == 9 ? QStringLiteral("90–100") : QStringLiteral("%1–%2").arg(bin * 10).arg(bin * 10 + 9), QString::number(bin * 10), sum });
    }
    if (m_counts.size() > 101)
        bars.push_back({ tr("never"), tr("never"), m_counts[101] });
    return bars;
}

QString AnswerHistogram::BarsText() const
{
    QStringList parts;
    for (const Bar& bar : Bars())
        parts << QStringLiteral("%1: %2").arg(bar.label).arg(bar.count);
    return parts.join(QStringLiteral(", "));
}

void AnswerHistogram::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics(font());
    const int top = metrics.height() + 6;
    const int bottom = height() - metrics.height() - 6;
    painter.setPen(palette().text().color());
    painter.drawText(QRect(6, 2, width() - 12, metrics.height()), Qt::AlignLeft, m_title);
    const std::vector<Bar> bars = Bars();
    int most = 1;
    for (const Bar& bar : bars)
        most = std::max(most, bar.count);
    const double width = (this->width() - 12.0) / static_cast<double>(bars.size());
    const bool narrow = width < metrics.horizontalAdvance(QStringLiteral("100")) + 6;
    painter.drawLine(6, bottom, this->width() - 6, bottom);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double x = 6 + width * static_cast<double>(i);
        const double height = (bottom - top - metrics.height()) * bars[i].count / static_cast<double>(most);
        painter.fillRect(QRectF(x + 2, bottom - height, width - 4, height), QColor(29, 78, 216));
        if (bars[i].count > 0)
            painter.drawText(QRectF(x, bottom - height - metrics.height(), width, metrics.height()), Qt::AlignHCenter, QString::number(bars[i].count));
        // Where the ticks would run together, every other one; the last
        // ("never") kept inside the widget.
        if (narrow && i % 2 == 1 && i + 1 != bars.size())
            continue;
        const bool last = i + 1 == bars.size() && bars.size() > 10;
        const QRectF tick = last ? QRectF(this->width() - 6 - metrics.horizontalAdvance(bars[i].tick) - 2, bottom + 2, metrics.horizontalAdvance(bars[i].tick) + 2, metrics.height())
                                 : QRectF(x - 4, bottom + 2, width + 8, metrics.height());
        painter.drawText(tick, last ? Qt::AlignRight : Qt::AlignHCenter, bars[i].tick);
    }
}

ClassNetworkView::ClassNetworkView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(200, 200);
    setAccessibleName(tr("The class's network"));
}

void ClassNetworkView::SetNetwork(std::vector<std::string> names, std::vector<std::pair<std::uint32_t, std::uint32_t>> ties)
{
    m_names = std::move(names);
    m_ties = std::move(ties);
    m_seeds.clear();
    m_final.clear();
    update();
}

void ClassNetworkView::SetFinal(std::vector<std::uint8_t> final)
{
    m_final = std::move(final);
    update();
}

void ClassNetworkView::ClearSeeds()
{
    m_seeds.clear();
    m_final.clear();
    update();
    emit SeedsChanged();
}

QPointF ClassNetworkView::NodeCentre(std::uint32_t node) const
{
    const double radius = std::min(width(), height()) / 2.0 - 28;
    const double angle = 2 * M_PI * node / std::max<double>(1, static_cast<double>(m_names.size()));
    return { width() / 2.0 + radius * std::sin(angle), height() / 2.0 - radius * std::cos(angle) };
}

void ClassNetworkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    painter.setPen(QPen(QColor(120, 120, 120), 1.5));
    for (const auto& [from, to] : m_ties)
        painter.drawLine(NodeCentre(from), NodeCentre(to));
    for (std::uint32_t node = 0; node < m_names.size(); ++node) {
        const bool seed = std::find(m_seeds.begin(), m_seeds.end(), node) != m_seeds.end();
        const bool in = node < m_final.size() && m_final[node];
        painter.setPen(QPen(palette().text().color(), 1));
        painter.setBrush(seed ? QColor(208, 0, 0) : in ? QColor(29, 78, 216) : QColor(255, 255, 255));
        const QPointF centre = NodeCentre(node);
        painter.drawEllipse(centre, 8, 8);
        if (m_names.size() <= 60)
            painter.drawText(QRectF(centre.x() - 60, centre.y() - 26, 120, 16), Qt::AlignHCenter, QString::fromStdString(m_names[node]));
    }
}

void ClassNetworkView::mousePressEvent(QMouseEvent* event)
{
    for (std::uint32_t node = 0; node < m_names.size(); ++node) {
        const QPointF d = NodeCentre(node) - event->position();
        if (d.x() * d.x() + d.y() * d.y() > 11 * 11)
            continue;
        const auto found = std::find(m_seeds.begin(), m_seeds.end(), node);
        if (found == m_seeds.end())
            m_seeds.push_back(node);
        else
            m_seeds.erase(found);
        m_final.clear();
        update();
        emit SeedsChanged();
        return;
    }
}

StartClassDialog::StartClassDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Start a class"));
    auto* form = new QFormLayout;
    m_askExit = new QCheckBox(tr("Also ask when they would leave"));
    m_askNames = new QCheckBox(tr("Ask for a pseudonym and who they talk to most (the class's network)"));
    m_size = new QSpinBox;
    m_size->setRange(1, classroom::LargestClassSize);
    m_size->setValue(classroom::DefaultClassSize);
    m_start = new QDoubleSpinBox;
    m_start->setRange(0, 99.99);
    m_start->setDecimals(2);
    m_start->setSuffix(QStringLiteral(" %"));
    m_address = new QComboBox;
    const std::string preferred = classroom::DefaultAddress();
    for (const std::string& address : classroom::MachineAddresses())
        m_address->addItem(QString::fromStdString(address));
    m_address->setCurrentText(QString::fromStdString(preferred));
    m_port = new QSpinBox;
    m_port->setRange(0, 65535);
    m_port->setSpecialValueText(tr("any free port"));
    // The folder of the last class, else Documents where there is one, else home.
    const QSettings remembered;
    QString folder = remembered.value(QStringLiteral("class/folder")).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    m_dataFile = new QLineEdit(QDir(folder).filePath(QStringLiteral("class-%1.txt").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")))));
    m_certificate = new QLineEdit;
    m_key = new QLineEdit;
    const auto withButton = [this](QLineEdit* edit, const QString& title, bool saving) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        auto* choose = new QPushButton(tr("Choose…"));
        choose->setToolTip(tr("Choose the file in a dialog."));
        connect(choose, &QPushButton::clicked, this, [this, edit, title, saving] { ChooseFile(edit, title, saving); });
        row->addWidget(choose);
        return row;
    };
    form->addRow(m_askExit);
    form->addRow(m_askNames);
    form->addRow(tr("Students at most:"), m_size);
    form->addRow(tr("The run starts from:"), m_start);
    form->addRow(tr("Listen on:"), m_address);
    form->addRow(tr("Port:"), m_port);
    form->addRow(tr("Save the answers as:"), withButton(m_dataFile, tr("Save the answers as"), true));
    form->addRow(tr("HTTPS certificate (optional):"), withButton(m_certificate, tr("HTTPS certificate"), false));
    form->addRow(tr("Its private key:"), withButton(m_key, tr("Private key"), false));
    m_askExit->setToolTip(tr("Each phone also asks at what share of the others the student would stop taking part."));
    m_askNames->setToolTip(tr("Each phone asks for a made-up name and up to five others the student talks to: the class's network."));
    m_size->setToolTip(tr("The most phones that may join (1 to %1); more are turned away.").arg(classroom::LargestClassSize));
    m_start->setToolTip(tr("The share taking part at step 0 of the class's run, from which each student's fate is told."));
    m_address->setToolTip(tr("The network address of this machine that the phones use; the phones must be on that network."));
    m_port->setToolTip(tr("The port the class listens on; any free port unless a firewall asks for one."));
    m_dataFile->setToolTip(tr("Where the answers are saved as a data file when the question closes; an existing file is left as it is."));
    m_certificate->setToolTip(tr("A PEM certificate for HTTPS; leave empty for plain HTTP."));
    m_key->setToolTip(tr("The certificate's private key, as a PEM file without a passphrase."));
    m_askExit->setChecked(remembered.value(QStringLiteral("class/askExit"), false).toBool());
    m_askNames->setChecked(remembered.value(QStringLiteral("class/askNames"), false).toBool());
    m_size->setValue(remembered.value(QStringLiteral("class/size"), classroom::DefaultClassSize).toInt());
    m_start->setValue(remembered.value(QStringLiteral("class/start"), 0.0).toDouble());
    const QString address = remembered.value(QStringLiteral("class/address")).toString();
    if (m_address->findText(address) >= 0)
        m_address->setCurrentText(address);
    m_port->setValue(remembered.value(QStringLiteral("class/port"), 0).toInt());
    m_certificate->setText(remembered.value(QStringLiteral("class/certificate")).toString());
    m_key->setText(remembered.value(QStringLiteral("class/key")).toString());
    auto* note = new QLabel(tr("The phones must be on this network. Plain HTTP unless a certificate is given: the answers are "
                               "levels and pseudonyms, and the address holds a random code."));
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Start the class"));
    buttons->button(QDialogButtonBox::Ok)->setToolTip(tr("Start listening for the phones and show the class's address."));
    buttons->button(QDialogButtonBox::Cancel)->setToolTip(tr("Close this dialog without starting a class."));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

void StartClassDialog::accept()
{
    const QFileInfo file(m_dataFile->text());
    if (m_dataFile->text().trimmed().isEmpty() || !file.dir().exists()) {
        QMessageBox::warning(this, windowTitle(), tr("The folder %1 does not exist: choose where the answers go.").arg(QDir::toNativeSeparators(file.dir().path())));
        m_dataFile->setFocus();
        return;
    }
    QDialog::accept();
}

void StartClassDialog::Remember() const
{
    QSettings remembered;
    remembered.setValue(QStringLiteral("class/folder"), QFileInfo(m_dataFile->text()).dir().path());
    remembered.setValue(QStringLiteral("class/askExit"), m_askExit->isChecked());
    remembered.setValue(QStringLiteral("class/askNames"), m_askNames->isChecked());
    remembered.setValue(QStringLiteral("class/size"), m_size->value());
    remembered.setValue(QStringLiteral("class/start"), m_start->value());
    remembered.setValue(QStringLiteral("class/address"), m_address->currentText());
    remembered.setValue(QStringLiteral("class/port"), m_port->value());
    remembered.setValue(QStringLiteral("class/certificate"), m_certificate->text());
    remembered.setValue(QStringLiteral("class/key"), m_key->text());
}

void StartClassDialog::ChooseFile(QLineEdit* into, const QString& title, bool saving)
{
    const QString path = saving ? QFileDialog::getSaveFileName(this, title, into->text(), tr("Data files (*.txt)"))
                                : QFileDialog::getOpenFileName(this, title, into->text(), tr("PEM files (*.pem *.crt *.key);;All files (*)"));
    if (!path.isEmpty())
        into->setText(path);
}

ClassStart StartClassDialog::Start() const
{
    ClassStart start;
    start.settings.askExit = m_askExit->isChecked();
    start.settings.askNames = m_askNames->isChecked();
    start.settings.size = m_size->value();
    start.settings.start = m_start->value();
    start.options.address = m_address->currentText().toStdString();
    start.options.port = static_cast<std::uint16_t>(m_port->value());
    start.options.certificate = m_certificate->text().toStdString();
    start.options.key = m_key->text().toStdString();
    start.dataFile = m_dataFile->text();  // the journal and the network go beside it
    return start;
}

ClassWindow::ClassWindow(const ClassStart& start, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_start(start)
{
    const classroom::ClassFiles files { start.dataFile.toStdString(), start.networkFile.toStdString(), start.journal.toStdString() };
    classroom::Classroom room = classroom::OpenClassroom(start.resume ? std::nullopt : std::optional(start.settings), files, start.options, start.replace);
    m_class = std::move(room.theClass);
    m_server = std::move(room.server);
    m_files = room.files;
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
    m_address->setAccessibleDescription(StudentAddress());
    m_address->setToolTip(StudentAddress());
    const classroom::QrCode code = classroom::MakeQrCode(StudentAddress().toStdString());
    QImage image(code.size + 8, code.size + 8, QImage::Format_Mono);
    image.fill(1);
    for (int row = 0; row < code.size; ++row)
        for (int column = 0; column < code.size; ++column)
            if (code.dark[static_cast<std::size_t>(row * code.size + column)])
                image.setPixel(column + 4, row + 4, 0);
    m_qr = new QLabel;
    // Large enough to scan from the back of a room, on any screen.
    const int module = std::clamp(screen() ? screen()->availableGeometry().height() / 160 : 5, 3, 8);
    m_qr->setPixmap(QPixmap::fromImage(image.scaled(image.width() * module, image.height() * module)));
    m_qr->setAccessibleName(tr("QR code of the class's address"));
    // The short address and the code for a phone whose camera will not read
    // the QR code: typed, not scanned.
    m_joinCode = new QLabel(tr("or open %1 and type the code %2")
                                .arg(QString::fromStdString(m_server->ShortAddress()).toHtmlEscaped(),
                                    QStringLiteral("<span style=\"font-size:x-large; font-weight:bold; letter-spacing:3px\">%1</span>")
                                        .arg(QString::fromStdString(classroom::ShownJoinCode(m_class->JoinCode())))));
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
    m_exits->setVisible(m_start.settings.askExit);
    m_network = new ClassNetworkView;
    m_network->setVisible(false);
    m_cascade = new QPushButton(tr("Run from the clicked"));
    m_cascade->setMinimumWidth(m_cascade->sizeHint().width() + m_cascade->fontMetrics().averageCharWidth() * 2);
    m_cascade->setVisible(false);
    m_cascadeText = new QLabel;
    m_cascadeText->setObjectName(QStringLiteral("cascadeText"));
    m_cascadeText->setVisible(false);
    connect(m_cascade, &QPushButton::clicked, this, &ClassWindow::RunCascade);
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
            QMetaObject::invokeMethod(self.data(), [self] { if (self) self->Refresh(); }, Qt::QueuedConnection);
    });
    // A class continued after its question closed shows its population
    // once the window is up.
    QMetaObject::invokeMethod(this, [this] { Refresh(); }, Qt::QueuedConnection);
    ShowCount();
}

ClassWindow::~ClassWindow()
{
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
    ShowCount();
}

void ClassWindow::ShowStudents()
{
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
            cell(3, row.answer && m_class->Settings().askExit ? (row.answer->exit ? QString::number(*row.answer->exit) : tr("never")) : QString());
        }
        remove->setEnabled(!m_class->IsClosed() && !rows.empty());
    };
    fill();
    connect(remove, &QPushButton::clicked, dialog, [this, table, fill, dialog] {
        const int row = table->currentRow();
        if (row < 0 || !table->item(row, 0))
            return;
        const int number = table->item(row, 0)->text().toInt();
        if (QMessageBox::question(dialog, tr("Students"), tr("Remove student %1? Their answer goes too.").arg(number)) != QMessageBox::Yes)
            return;
        const classroom::Outcome removed = m_class->Remove(number);
        if (!removed)
            QMessageBox::warning(dialog, tr("Students"), QString::fromStdString(removed.message));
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
        m_server->Close();
    } catch (const std::exception& error) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(error.what()));
        return;
    }
    Refresh();
}

void ClassWindow::ShowClosed()
{
    m_shownClosed = true;
    m_close->setEnabled(false);
    m_lock->setEnabled(false);
    m_note->setText(tr("Closed: each phone now shows its fate."));
    const auto population = m_class->Population();
    if (m_start.settings.askNames && population && !population->names.empty()) {
        m_network->SetNetwork(population->names, population->ties);
        m_network->setVisible(true);
        m_cascade->setVisible(true);
        m_cascadeText->setVisible(true);
        m_cascadeText->setText(tr("Click the students to start from."));
    }
    const QString problem = Save();
    if (!problem.isEmpty()) {
        QMessageBox::critical(this, windowTitle(), problem);
        return;
    }
    if (m_class->Answered() > 0)
        emit Saved(QString::fromStdString(m_files.data), QString::fromStdString(m_files.network), m_class->Settings().start);
}

void ClassWindow::RunCascade()
{
    const auto cascade = m_class->Cascade(m_network->Seeds());
    if (!cascade)
        return;
    m_network->SetFinal(cascade->finalState);
    int taking = 0;
    for (const std::uint8_t in : cascade->finalState)
        taking += in;
    const int steps = static_cast<int>(cascade->levels.size()) - 1;
    m_cascadeText->setText(steps == 1 ? tr("%1 of %2 taking part after 1 step").arg(taking).arg(cascade->finalState.size())
                                      : tr("%1 of %2 taking part after %3 steps").arg(taking).arg(cascade->finalState.size()).arg(steps));
}

void ClassWindow::closeEvent(QCloseEvent* event)
{
    if (!m_class->IsClosed() && m_class->Answered() > 0) {
        const auto answer = QMessageBox::question(this, windowTitle(),
            tr("Stop the class? The question is still open; the answers so far are saved, and the class can be continued from its journal."));
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    m_server->Stop();
    const QString problem = Save();
    if (!problem.isEmpty())
        QMessageBox::critical(this, windowTitle(), problem);
    event->accept();
}

}
