#include "ExplorerWindow.h"

#include "model/Errors.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorText.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cstdlib>

namespace tolvane::explorer {

namespace {

using Kind = Distribution::Kind;

// The kinds a combo box offers, in order; exits add "never".
const Kind Kinds[] = { Kind::Normal, Kind::Uniform, Kind::Ladder, Kind::Constant, Kind::Never };

int KindIndex(Kind kind)
{
    for (int i = 0; i < 5; ++i)
        if (Kinds[i] == kind)
            return i;
    return 0;
}

}

ExplorerWindow::ExplorerWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_nextSeed(ClockSeed())
{
    setWindowTitle(tr("Tolvane Explorer"));
    m_histogram = new HistogramView(m_model);
    m_curve = new CurveView(m_model);
    m_series = new SeriesView(m_model);
    m_strip = new StripView(m_model);
    m_histogram->setToolTip(tr("How many members enter (blue) and leave (orange) at each threshold."));
    m_curve->setToolTip(tr("The share taking part next at each level; circles mark the cycles, bands the starts that end in each. Click to start a run."));
    m_series->setToolTip(tr("The level of each run step by step."));
    m_strip->setToolTip(tr("Where runs from nobody settle as the last moved number changes; click to set it."));
    m_histogram->setAccessibleName(tr("Thresholds chart"));
    m_curve->setAccessibleName(tr("Reaction curve chart"));
    m_series->setAccessibleName(tr("Runs chart"));
    m_strip->setAccessibleName(tr("Bifurcation strip"));

    BuildControls();
    BuildMenus();

    connect(m_curve, &CurveView::startChosen, this, &ExplorerWindow::StartRunAt);
    connect(m_strip, &StripView::valueChosen, this, [this](double value) {
        DataSetSource source = ExplorerModel::With(m_model.Source(m_model.DataSet()), m_lastMoved, value);
        m_model.SetSource(m_model.DataSet(), source);
        ShowSource();
        Refresh();
    });
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        StepForward();
        if (m_model.Runs().empty() || m_shownSteps >= static_cast<int>(m_model.Runs().back().levels.size()) - 1)
            SetPlaying(false);
    });

    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    connect(space, &QShortcut::activated, this, [this] { SetPlaying(!Playing()); });

    ShowSource();
    Refresh();
    resize(1200, 780);
}

QString ExplorerWindow::ExamplesFolder()
{
    const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/tolvane/examples");
    if (QFileInfo::exists(installed + QStringLiteral("/tolvane.txt")))
        return QDir::cleanPath(installed);
    return QStringLiteral(TOLVANE_SOURCE_EXAMPLES);
}

void ExplorerWindow::BuildControls()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);

    auto* dataSetRow = new QFormLayout;
    m_dataSet = new QComboBox;
    m_dataSet->addItems({ QStringLiteral("ＴＶ (TV)"), QStringLiteral("服装 (fashion)") });
    m_dataSet->setAccessibleName(tr("Data set"));
    dataSetRow->addRow(tr("&Data set"), m_dataSet);
    column->addLayout(dataSetRow);

    m_populationBox = new QGroupBox(tr("Population"));
    auto* population = new QVBoxLayout(m_populationBox);
    m_fileLabel = new QLabel;
    m_fileLabel->setWordWrap(true);
    m_backToPlan = new QPushButton(tr("Back to the plan"));
    population->addWidget(m_fileLabel);
    population->addWidget(m_backToPlan);
    m_members = new NumberControl(tr("&Members"), 1, 1'000'000, 0, NumberControl::Scale::Logarithmic);
    population->addWidget(m_members);
    // A distribution: its kind and its two numbers, named by the kind.
    auto addDistribution = [&](const QString& label, const QString& name, bool exit, QComboBox*& kind, NumberControl*& first, NumberControl*& second) {
        kind = new QComboBox;
        kind->addItems({ tr("normal"), tr("uniform"), tr("ladder"), tr("constant") });
        if (exit)
            kind->addItem(tr("never"));
        kind->setAccessibleName(name);
        auto* row = new QFormLayout;
        row->addRow(label, kind);
        population->addLayout(row);
        first = new NumberControl(tr("mean"), -50, exit ? 200 : 150, 1, NumberControl::Scale::Linear);
        second = new NumberControl(tr("spread"), 0, 60, 2, NumberControl::Scale::Linear);
        population->addWidget(first);
        population->addWidget(second);
    };
    addDistribution(tr("&Entry"), tr("Entry distribution"), false, m_entryKind, m_entryFirst, m_entrySecond);
    addDistribution(tr("E&xit"), tr("Exit distribution"), true, m_exitKind, m_exitFirst, m_exitSecond);
    auto* crowdRow = new QHBoxLayout;
    m_crowd = new QComboBox;
    m_crowd->addItems({ tr("expected crowd (quantiles)"), tr("random crowd") });
    m_crowd->setAccessibleName(tr("Crowd"));
    m_seed = new QSpinBox;
    m_seed->setRange(0, 2'000'000'000);
    m_seed->setAccessibleName(tr("Crowd seed"));
    m_seed->setToolTip(tr("The seed of the random crowd: the same seed gives the same crowd."));
    m_newCrowd = new QPushButton(tr("&New crowd"));
    crowdRow->addWidget(m_crowd, 1);
    crowdRow->addWidget(m_seed);
    crowdRow->addWidget(m_newCrowd);
    population->addLayout(crowdRow);
    column->addWidget(m_populationBox);

    auto* runBox = new QGroupBox(tr("Runs"));
    auto* runs = new QVBoxLayout(runBox);
    m_start = new NumberControl(tr("S&tart %"), 0, 99.99, 2, NumberControl::Scale::Linear);
    runs->addWidget(m_start);
    auto* startRow = new QHBoxLayout;
    m_randomStart = new QPushButton(tr("&Random start"));
    m_runSeed = new QLabel;
    m_runSeed->setTextInteractionFlags(Qt::TextSelectableByMouse);
    startRow->addWidget(m_randomStart);
    startRow->addWidget(m_runSeed, 1);
    runs->addLayout(startRow);
    auto* playRow = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("◀"));
    m_back->setAccessibleName(tr("Step back"));
    m_back->setToolTip(tr("One step back (Left)"));
    m_play = new QPushButton(tr("Play"));
    m_play->setToolTip(tr("Play or pause the run (Space)"));
    m_forward = new QPushButton(QStringLiteral("▶"));
    m_forward->setAccessibleName(tr("Step forward"));
    m_forward->setToolTip(tr("One step forward (Right)"));
    playRow->addWidget(m_back);
    playRow->addWidget(m_play, 1);
    playRow->addWidget(m_forward);
    runs->addLayout(playRow);
    auto* speedRow = new QFormLayout;
    m_speed = new QSlider(Qt::Horizontal);
    m_speed->setRange(1, 20);
    m_speed->setValue(5);
    m_speed->setAccessibleName(tr("Speed"));
    speedRow->addRow(tr("&Speed"), m_speed);
    runs->addLayout(speedRow);
    m_clear = new QPushButton(tr("&Clear runs"));
    runs->addWidget(m_clear);
    column->addWidget(runBox);
    m_summary = new QLabel;
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_summary);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(400);

    auto* charts = new QWidget;
    auto* grid = new QGridLayout(charts);
    grid->addWidget(m_histogram, 0, 0);
    grid->addWidget(m_curve, 0, 1);
    grid->addWidget(m_series, 1, 0);
    grid->addWidget(m_strip, 1, 1);

    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(scroll);
    layout->addWidget(charts, 1);
    setCentralWidget(central);

    // Wiring: every number moves the plan at once.
    connect(m_dataSet, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_model.SetDataSet(index);
        m_shownSteps = 0;
        ShowSource();
        Refresh();
    });
    connect(m_members, &NumberControl::valueChanged, this, [this] { SourceChanged(Parameter::Members); });
    connect(m_entryFirst, &NumberControl::valueChanged, this, [this] { SourceChanged(Parameter::EntryFirst); });
    connect(m_entrySecond, &NumberControl::valueChanged, this, [this] { SourceChanged(Parameter::EntrySecond); });
    connect(m_exitFirst, &NumberControl::valueChanged, this, [this] { SourceChanged(Parameter::ExitFirst); });
    connect(m_exitSecond, &NumberControl::valueChanged, this, [this] { SourceChanged(Parameter::ExitSecond); });
    for (QComboBox* box : { m_entryKind, m_exitKind, m_crowd })
        connect(box, &QComboBox::currentIndexChanged, this, [this] { SourceChanged(m_lastMoved); });
    connect(m_seed, &QSpinBox::valueChanged, this, [this] { SourceChanged(m_lastMoved); });
    connect(m_newCrowd, &QPushButton::clicked, this, [this] {
        m_crowd->setCurrentIndex(1);
        m_seed->setValue(static_cast<int>(ClockSeed() % 2'000'000'000u));
    });
    connect(m_backToPlan, &QPushButton::clicked, this, [this] {
        m_model.ClosePlanFile();
        m_stripKey.reset();
        ShowSource();
        Refresh();
    });
    connect(m_start, &NumberControl::valueChanged, this, [this](double value) { StartRunAt(value); });
    connect(m_randomStart, &QPushButton::clicked, this, &ExplorerWindow::RandomStart);
    connect(m_play, &QPushButton::clicked, this, [this] { SetPlaying(!Playing()); });
    connect(m_back, &QPushButton::clicked, this, &ExplorerWindow::StepBack);
    connect(m_forward, &QPushButton::clicked, this, &ExplorerWindow::StepForward);
    connect(m_speed, &QSlider::valueChanged, this, [this](int speed) { m_timer.setInterval(1000 / speed); });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_model.ClearRuns();
        m_shownSteps = 0;
        m_runSeed->clear();
        Refresh();
    });
}

void ExplorerWindow::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open…"), QKeySequence::Open, this, &ExplorerWindow::Open);
    QMenu* examples = file->addMenu(tr("&Examples"));
    const QDir folder(ExamplesFolder());
    for (const QString& name : { QStringLiteral("tolvane.txt"), QStringLiteral("cascade/climbs/tolvane.txt"), QStringLiteral("cascade/stops/tolvane.txt") }) {
        const QString path = folder.filePath(name);
        if (QFileInfo::exists(path))
            examples->addAction(name, this, [this, path] { OpenDataFile(path); });
    }
    m_recentMenu = file->addMenu(tr("&Recent files"));
    FillRecentMenu();
    file->addAction(tr("&Save population as…"), QKeySequence::Save, this, &ExplorerWindow::SaveAs);
    file->addSeparator();
    file->addAction(tr("&Export charts (PNG or SVG)…"), QKeySequence(Qt::CTRL | Qt::Key_E), this, &ExplorerWindow::ExportChartsAs);
    file->addAction(tr("&Copy charts"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this, [this] { QApplication::clipboard()->setImage(ChartsImage(2)); });
    file->addAction(tr("Export run as &CSV…"), this, &ExplorerWindow::ExportRunAs);
    file->addAction(tr("Open in the c&lassic window"), this, &ExplorerWindow::OpenInClassicWindow);
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);
}

void ExplorerWindow::SourceChanged(Parameter moved)
{
    m_lastMoved = moved;
    DataSetSource source = m_model.Source(m_model.DataSet());
    source.members = static_cast<std::int64_t>(m_members->Value());
    source.entry.kind = Kinds[m_entryKind->currentIndex()];
    source.entry.first = m_entryFirst->Value();
    source.entry.second = m_entrySecond->Value();
    source.exit.kind = Kinds[m_exitKind->currentIndex()];
    source.exit.first = m_exitFirst->Value();
    source.exit.second = m_exitSecond->Value();
    source.crowd = m_crowd->currentIndex() == 0 ? Crowd::Quantile : Crowd::Random;
    source.seed = static_cast<std::uint32_t>(m_seed->value());
    m_model.SetSource(m_model.DataSet(), ExplorerModel::With(source, moved, ExplorerModel::ValueOf(source, moved)));
    ShowSource();
    Refresh();
}

// Puts the model's plan into the controls, and names each number by what
// it means for the chosen kind.
void ExplorerWindow::ShowSource()
{
    const bool file = m_model.OpenedFile().has_value();
    const DataSetSource& source = m_model.Source(m_model.DataSet());
    std::vector<QSignalBlocker> blockers;
    for (QObject* control : std::initializer_list<QObject*> { m_dataSet, m_entryKind, m_exitKind, m_crowd, m_seed })
        blockers.emplace_back(control);
    m_dataSet->setCurrentIndex(m_model.DataSet());
    m_fileLabel->setVisible(file);
    m_backToPlan->setVisible(file);
    for (QWidget* control : std::initializer_list<QWidget*> { m_members, m_entryKind, m_entryFirst, m_entrySecond, m_exitKind, m_exitFirst, m_exitSecond,
             m_crowd, m_seed, m_newCrowd })
        control->setEnabled(!file);
    if (file) {
        const MemberTable& members = m_model.FileMembers(m_model.DataSet());
        m_fileLabel->setText(tr("%1\n%2 rows, %3 members (read-only)")
                                 .arg(QString::fromStdString(*m_model.OpenedFile()))
                                 .arg(members.RowCount)
                                 .arg(members.MemberCount()));
        return;
    }
    m_members->SetValue(static_cast<double>(source.members));
    m_entryKind->setCurrentIndex(KindIndex(source.entry.kind));
    m_exitKind->setCurrentIndex(KindIndex(source.exit.kind));
    m_crowd->setCurrentIndex(source.crowd == Crowd::Quantile ? 0 : 1);
    m_seed->setValue(static_cast<int>(source.seed));
    m_seed->setEnabled(source.crowd == Crowd::Random);
    auto label = [this](NumberControl* first, NumberControl* second, Kind kind) {
        first->setVisible(kind != Kind::Ladder && kind != Kind::Never);
        second->setVisible(kind == Kind::Normal || kind == Kind::Uniform);
        first->SetLabel(kind == Kind::Normal ? tr("mean") : kind == Kind::Uniform ? tr("low") : tr("value"));
        second->SetLabel(kind == Kind::Normal ? tr("spread") : tr("high"));
        second->SetRange(kind == Kind::Normal ? 0 : -50, kind == Kind::Normal ? 60 : 200);
    };
    label(m_entryFirst, m_entrySecond, source.entry.kind);
    label(m_exitFirst, m_exitSecond, source.exit.kind);
    m_entryFirst->SetValue(source.entry.first);
    m_entrySecond->SetValue(source.entry.second);
    m_exitFirst->SetValue(source.exit.first);
    m_exitSecond->SetValue(source.exit.second);
}

void ExplorerWindow::Refresh()
{
    const Equilibria& equilibria = m_model.EquilibriaNow();
    QStringList cycles;
    for (const Cycle& cycle : equilibria.cycles) {
        QStringList levels;
        for (int level : cycle.levels)
            levels << QString::number(level);
        const QString kind = cycle.kind == CycleKind::Attracting ? tr("attracting") : cycle.kind == CycleKind::Isolated ? tr("isolated") : tr("unreached");
        cycles << tr("%1 (%2)").arg(levels.join(u' '), kind);
    }
    const QString criticalMass = equilibria.criticalMass ? QString::number(*equilibria.criticalMass) : tr("none");
    m_summary->setText(tr("%1 members. Cycles: %2. Critical mass: %3.").arg(m_model.Members()).arg(cycles.join(QStringLiteral(", ")), criticalMass));
    m_curve->SetShownSteps(m_shownSteps);
    m_series->SetShownSteps(m_shownSteps);
    m_histogram->update();
    UpdateStrip();
    ShowStepControls();
}

void ExplorerWindow::UpdateStrip()
{
    if (m_model.OpenedFile()) {
        m_strip->SetStrip({}, {}, 0);
        return;
    }
    NumberControl* control = m_lastMoved == Parameter::Members  ? m_members
        : m_lastMoved == Parameter::EntryFirst                  ? m_entryFirst
        : m_lastMoved == Parameter::EntrySecond                 ? m_entrySecond
        : m_lastMoved == Parameter::ExitFirst                   ? m_exitFirst
                                                                : m_exitSecond;
    const DataSetSource& source = m_model.Source(m_model.DataSet());
    const double current = ExplorerModel::ValueOf(source, m_lastMoved);
    double low = control->Low(), high = control->High();
    if (m_lastMoved == Parameter::Members) {
        low = 1;
        high = 1000;
    }
    // While one slider moves, its strip stays the same: only the mark moves.
    const DataSetSource others = ExplorerModel::With(source, m_lastMoved, low);
    const StripKey key { m_model.DataSet(), m_lastMoved, others.members, others.entry.kind, others.entry.first, others.entry.second, others.exit.kind,
        others.exit.first, others.exit.second };
    if (!m_stripKey || !(*m_stripKey == key)) {
        m_stripKey = key;
        m_stripPoints = m_model.Strip(m_lastMoved, low, high, 121);
    }
    m_strip->SetStrip(control->Label(), m_stripPoints, current);
}

void ExplorerWindow::ShowStepControls()
{
    const bool run = !m_model.Runs().empty();
    m_back->setEnabled(run && m_shownSteps > 0);
    m_forward->setEnabled(run && m_shownSteps < static_cast<int>(m_model.Runs().back().levels.size()) - 1);
    m_play->setText(Playing() ? tr("Pause") : tr("Play"));
}

void ExplorerWindow::StartRunAt(double level)
{
    m_model.StartRun(level);
    m_runSeed->setText(tr("start %1").arg(level, 0, 'f', 2));
    m_shownSteps = 0;
    SetPlaying(true);
    Refresh();
}

void ExplorerWindow::RandomStart()
{
    const std::uint32_t seed = m_model.StartRandomRun(m_nextSeed++);
    m_runSeed->setText(tr("seed %1, start %2").arg(seed).arg(m_model.Runs().back().levels.front(), 0, 'f', 2));
    m_shownSteps = 0;
    SetPlaying(true);
    Refresh();
}

void ExplorerWindow::SetPlaying(bool playing)
{
    if (playing && !m_model.Runs().empty())
        m_timer.start();
    else
        m_timer.stop();
    ShowStepControls();
}

void ExplorerWindow::StepForward()
{
    if (m_model.Runs().empty())
        return;
    m_shownSteps = std::min(m_shownSteps + 1, static_cast<int>(m_model.Runs().back().levels.size()) - 1);
    Refresh();
}

void ExplorerWindow::StepBack()
{
    m_shownSteps = std::max(m_shownSteps - 1, 0);
    Refresh();
}

void ExplorerWindow::keyPressEvent(QKeyEvent* event)
{
    // Reached only when the focused control has no use for the key: a slider
    // takes the arrows itself.
    if (event->key() == Qt::Key_Right) {
        StepForward();
        return;
    }
    if (event->key() == Qt::Key_Left) {
        StepBack();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

}
