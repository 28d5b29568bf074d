/*
 * Puts up the form a class is started from and turns what was entered into a ClassStart. The
 * constructor gives each field a default, then lays over it what QSettings kept from an earlier
 * class. OK leads to accept(), which closes the dialog only once the answers have an existing
 * folder to go to. Start() and Remember() read the widgets as they stand and accept() calls
 * neither, so whoever opens the dialog calls them after it was accepted and while it still exists.
 */
#include "StartClassDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tolvane::explorer {

// The fields are made without a parent: they become the dialog's children, and are deleted with
// it, when the form joins the dialog's own layout near the end. Ranges and list entries are set
// before remembered values, because those are clamped to the range or looked up in the list.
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
    // In percent, stopping short of 100: a run can start from 99.99 % at most.
    m_start->setRange(0, 99.99);
    m_start->setDecimals(2);
    m_start->setSuffix(QStringLiteral(" %"));
    m_address = new QComboBox;
    const std::string preferred = classroom::DefaultAddress();
    for (const std::string& address : classroom::MachineAddresses())
        m_address->addItem(QString::fromStdString(address));
    // The list is not editable, so this only selects an entry already in it; a preferred address
    // that is not listed leaves the selection as it was.
    m_address->setCurrentText(QString::fromStdString(preferred));
    m_port = new QSpinBox;
    // A spin box shows its special text at its minimum, so the range has to begin at 0 for 0 to
    // read as any free port.
    m_port->setRange(0, 65535);
    m_port->setSpecialValueText(tr("any free port"));
    // The folder of the last class, else Documents where there is one, else home.
    const QSettings remembered;
    QString folder = remembered.value(QStringLiteral("class/folder")).toString();
    // A remembered folder may have been deleted or sat on a drive since removed, so it is tested
    // and not just read.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // The time is taken when the dialog opens, to the second, so that classes held one after
    // another get files of their own: opened at 09:05:07, the name ends in 090507.txt.
    m_dataFile = new QLineEdit(QDir(folder).filePath(QStringLiteral("class-%1.txt").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")))));
    m_certificate = new QLineEdit;
    m_key = new QLineEdit;
    // Pairs a path field with a button that fills it. The returned row has no parent until addRow
    // takes it into the form.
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
    // The spin box clamps what it is given: a remembered size above LargestClassSize becomes
    // LargestClassSize, and a 0 becomes 1.
    m_size->setValue(remembered.value(QStringLiteral("class/size"), classroom::DefaultClassSize).toInt());
    m_start->setValue(remembered.value(QStringLiteral("class/start"), 0.0).toDouble());
    const QString address = remembered.value(QStringLiteral("class/address")).toString();
    // The machine may be on another network than last time; an address it no longer has is passed
    // over and the preferred one stays selected.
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
    // accept is virtual, so this connection runs the check in StartClassDialog::accept, not the
    // base version directly.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

// Returning without calling QDialog::accept keeps the dialog open with everything typed still in
// place.
void StartClassDialog::accept()
{
    const QFileInfo file(m_dataFile->text());
    // Blank text needs its own test: the folder of a name made of blanks is ".", which exists and
    // would pass.
    if (m_dataFile->text().trimmed().isEmpty() || !file.dir().exists()) {
        QMessageBox::warning(this, windowTitle(), tr("The folder %1 does not exist: choose where the answers go.").arg(QDir::toNativeSeparators(file.dir().path())));
        m_dataFile->setFocus();
        return;
    }
    QDialog::accept();
}

// The keys must match those the constructor reads; one renamed only here would quietly bring back
// its default next time.
void StartClassDialog::Remember() const
{
    QSettings remembered;
    // Only the folder is kept, since the constructor makes a new file name each time.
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
    // Both dialogs open at the path already in the field.
    const QString path = saving ? QFileDialog::getSaveFileName(this, title, into->text(), tr("Data files (*.txt)"))
                                : QFileDialog::getOpenFileName(this, title, into->text(), tr("PEM files (*.pem *.crt *.key);;All files (*)"));
    // A cancelled dialog returns an empty path, and the field then keeps its text.
    if (!path.isEmpty())
        into->setText(path);
}

// Checks nothing itself: the folder is known to exist only after accept() has let the dialog
// close.
ClassStart StartClassDialog::Start() const
{
    ClassStart start;
    start.settings.askExit = m_askExit->isChecked();
    start.settings.askNames = m_askNames->isChecked();
    start.settings.size = m_size->value();
    // Still a percentage, without the suffix: 12.5 stands for 12.5 %, not 0.125.
    start.settings.start = m_start->value();
    start.options.address = m_address->currentText().toStdString();
    // The port field's range is exactly that of 16 bits, so the cast loses nothing; with a wider
    // range 65536 would turn into 0, any free port.
    start.options.port = static_cast<std::uint16_t>(m_port->value());
    // toStdString gives UTF-8, so a path with letters outside ASCII has to be opened as UTF-8.
    start.options.certificate = m_certificate->text().toStdString();
    start.options.key = m_key->text().toStdString();
    start.dataFile = m_dataFile->text();  // the journal and the network go beside it
    return start;
}

}
