// The explorer's controls and menus: what the window is made of. The window
// class itself (ExplorerWindow.cpp) wires them to the model and the charts;
// the file actions live in FileActions.cpp.

#include "ExplorerWindow.h"
#include "Lessons.h"

#include "platform/core/Clock.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvane::explorer {

namespace {

// The summary line: a long one (a network's, with its theory) wraps onto
// as many lines as the status bar's width needs, instead of losing its
// last numbers; it asks for the height its text takes at its own width.
class SummaryLabel : public QLabel {
public:
    SummaryLabel() { setWordWrap(true); }
    QSize sizeHint() const override { return { 100, heightForWidth(Width()) }; }
    QSize minimumSizeHint() const override { return { 50, heightForWidth(Width()) }; }
    // The height comes from the width the label has, through its size
    // hints, not from widths a layout tries on the way.
    bool hasHeightForWidth() const override { return false; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        if (event->size().width() != event->oldSize().width())
            updateGeometry();
    }

private:
    int Width() const { return width() > 50 ? width() : 800; }
};

}

void ExplorerWindow::BuildControls()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);

    auto* dataSetRow = new QFormLayout;
    m_dataSetRow = dataSetRow;
    m_dataSet = new QComboBox;
    m_dataSet->addItems({ QStringLiteral("ＴＶ (TV)"), QStringLiteral("服装 (fashion)") });
    m_dataSet->setAccessibleName(tr("Data set"));
    m_dataSet->setObjectName(QStringLiteral("dataSet"));
    dataSetRow->addRow(tr("&Data set"), m_dataSet);
    column->addLayout(dataSetRow);

    m_populationBox = new QGroupBox(tr("Population"));
    auto* population = new QVBoxLayout(m_populationBox);
    auto* kindRow = new QFormLayout;
    m_kind = new QComboBox;
    m_kind->addItems({ tr("a plan (everyone sees everyone)"), tr("a network (each sees their neighbours)") });
    m_kind->setAccessibleName(tr("Population kind"));
    m_kind->setToolTip(tr("A well-mixed population from a plan, or the same thresholds among neighbours on a network."));
    kindRow->addRow(tr("&Kind"), m_kind);
    population->addLayout(kindRow);
    m_fileLabel = new QLabel;
    m_fileLabel->setWordWrap(true);
    m_backToPlan = new QPushButton(tr("Back to the plan"));
    population->addWidget(m_fileLabel);
    population->addWidget(m_backToPlan);
    // The plan's controls, hidden as a whole while a file's population shows.
    m_planControls = new QWidget;
    auto* plan = new QVBoxLayout(m_planControls);
    plan->setContentsMargins(0, 0, 0, 0);
    m_members = new NumberControl(tr("&Members"), 1, 1'000'000, 0, NumberControl::Scale::Logarithmic);
    plan->addWidget(m_members);
    // A distribution: its kind and its two numbers, named by the kind.
    auto addDistribution = [&](const QString& label, const QString& name, bool exit, QComboBox*& kind, NumberControl*& first, NumberControl*& second) {
        kind = new QComboBox;
        kind->addItems({ tr("normal"), tr("uniform"), tr("ladder"), tr("constant") });
        if (exit)
            kind->addItem(tr("never"));
        kind->setAccessibleName(name);
        auto* row = new QFormLayout;
        row->addRow(label, kind);
        plan->addLayout(row);
        first = new NumberControl(tr("mean"), -50, exit ? 200 : 150, 2, NumberControl::Scale::Linear);
        second = new NumberControl(tr("spread"), 0, 60, 2, NumberControl::Scale::Linear);
        plan->addWidget(first);
        plan->addWidget(second);
    };
    addDistribution(tr("&Entry"), tr("Entry distribution"), false, m_entryKind, m_entryFirst, m_entrySecond);
    addDistribution(tr("E&xit"), tr("Exit distribution"), true, m_exitKind, m_exitFirst, m_exitSecond);
    // Every control says what it does.
    m_dataSet->setToolTip(tr("The data set shown: each has a population of its own."));
    m_backToPlan->setToolTip(tr("Leave the file's population and show the plan again."));
    m_members->SetToolTip(tr("How many members the population has (1 to 1,000,000)."));
    m_entryKind->setToolTip(tr("How the entry thresholds are spread over the members."));
    m_exitKind->setToolTip(tr("How the exit thresholds are spread; never: nobody leaves."));
    // Names for tests and accessibility tools to find each number by.
    m_members->setObjectName(QStringLiteral("members"));
    m_entryFirst->setObjectName(QStringLiteral("entryFirst"));
    m_entrySecond->setObjectName(QStringLiteral("entrySecond"));
    m_exitFirst->setObjectName(QStringLiteral("exitFirst"));
    m_exitSecond->setObjectName(QStringLiteral("exitSecond"));
    auto* crowdRow = new QHBoxLayout;
    m_crowd = new QComboBox;
    m_crowd->addItems({ tr("expected crowd (quantiles)"), tr("random crowd") });
    m_crowd->setAccessibleName(tr("Crowd"));
    m_seed = new QSpinBox;
    m_seed->setRange(0, 2'000'000'000);
    m_seed->setMaximumWidth(110);
    m_seed->setAccessibleName(tr("Crowd seed"));
    m_seed->setToolTip(tr("The seed of the random crowd: the same seed gives the same crowd."));
    m_newCrowd = new QPushButton(tr("&New crowd"));
    m_crowd->setToolTip(tr("The expected crowd of the plan, or a crowd drawn at random from it."));
    m_newCrowd->setToolTip(tr("Draw another random crowd from the same plan (a new seed)."));
    crowdRow->addWidget(m_crowd, 1);
    crowdRow->addWidget(m_seed);
    plan->addLayout(crowdRow);
    // Many random crowds at once, from the shown seed on.
    auto* manyRow = new QHBoxLayout;
    m_crowdCount = new QSpinBox;
    m_crowdCount->setRange(1, 100'000);
    m_crowdCount->setValue(1000);
    m_crowdCount->setGroupSeparatorShown(true);
    m_crowdCount->setAccessibleName(tr("Number of crowds"));
    m_crowdCount->setObjectName(QStringLiteral("crowdCount"));
    m_crowdCount->setToolTip(tr("How many random crowds to draw at once (1 to 100,000)."));
    m_drawCrowds = new QPushButton(tr("Many cro&wds"));
    m_drawCrowds->setToolTip(tr("Draw that many random crowds from the plan, with seeds from the shown seed on, and show where their runs settle."));
    manyRow->addWidget(m_newCrowd);
    manyRow->addWidget(m_crowdCount);
    manyRow->addWidget(m_drawCrowds, 1);
    plan->addLayout(manyRow);
    population->addWidget(m_planControls);
    m_networkControls = BuildNetworkControls();
    m_networkControls->setVisible(false);
    population->insertWidget(population->indexOf(m_planControls), m_networkControls);
    column->addWidget(m_populationBox);

    auto* runBox = new QGroupBox(tr("Runs"));
    auto* runs = new QVBoxLayout(runBox);
    m_start = new NumberControl(tr("S&tart %"), 0, 99.99, 2, NumberControl::Scale::Linear);
    m_start->setObjectName(QStringLiteral("start"));
    m_start->SetToolTip(tr("The level a run starts from; a click in the reaction curve sets it too."));
    runs->addWidget(m_start);
    auto* startRow = new QHBoxLayout;
    m_randomStart = new QPushButton(tr("&Random start"));
    m_randomStart->setToolTip(tr("Start a run from a random level, seeded as tolvane-cli seeds one."));
    m_runSeed = new QLabel;
    m_runSeed->setTextInteractionFlags(Qt::TextSelectableByMouse);
    startRow->addWidget(m_randomStart);
    startRow->addWidget(m_runSeed, 1);
    runs->addLayout(startRow);
    auto* stepsRow = new QFormLayout;
    m_stepsBox = new QSpinBox;
    m_stepsBox->setRange(0, ExplorerModel::MaxSteps);
    m_stepsBox->setSpecialValueText(tr("until settled"));
    m_stepsBox->setGroupSeparatorShown(true);
    m_stepsBox->setAccessibleName(tr("Steps"));
    m_stepsBox->setObjectName(QStringLiteral("steps"));
    m_stepsBox->setToolTip(tr("How many steps a run goes: until settled (until it stands on its cycle, at least 50 steps; a network's "
                              "swinging run at most 500), or a number up to 100,000."));
    stepsRow->addRow(tr("Ste&ps"), m_stepsBox);
    runs->addLayout(stepsRow);
    connect(m_stepsBox, &QSpinBox::valueChanged, this, [this](int steps) { SetSteps(steps); });
    auto* playRow = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("◀"));
    m_back->setAccessibleName(tr("Step back"));
    m_back->setToolTip(tr("One step back (Left)"));
    m_play = new QPushButton(tr("Play"));
    m_play->setObjectName(QStringLiteral("play"));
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
    m_speed->setToolTip(tr("How fast a run plays."));
    m_speed->setRange(1, 20);
    m_speed->setValue(5);
    m_speed->setAccessibleName(tr("Speed"));
    speedRow->addRow(tr("&Speed"), m_speed);
    runs->addLayout(speedRow);
    m_clear = new QPushButton(tr("&Clear runs"));
    m_clear->setToolTip(tr("Remove every run from the charts."));
    m_clear->setObjectName(QStringLiteral("clearRuns"));
    runs->addWidget(m_clear);
    column->addWidget(runBox);
    // The summary stays in sight under everything, however the column scrolls.
    m_summary = new SummaryLabel;
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setToolTip(tr("The population's size, its cycles and its critical mass."));
    statusBar()->addWidget(m_summary, 1);
    column->addStretch(1);

    // The controls scroll up and down, never sideways: the column is as
    // wide as its widest control needs.
    auto* scroll = new QScrollArea;
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    m_controlScroll = scroll;
    FitControlColumn();

    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(BuildLessonPanel(), 0);
    leftColumn->addWidget(scroll, 1);

    m_lowerRight = new QTabWidget;
    m_lowerRight->setDocumentMode(true);
    m_lowerRight->addTab(m_strip, tr("Strip"));
    m_lowerRight->addTab(m_crowds, tr("Many crowds"));
    m_lowerRight->setTabToolTip(0, m_strip->toolTip());
    m_lowerRight->setTabToolTip(1, tr("Where many random crowds of the plan settle."));

    auto* charts = new QWidget;
    auto* grid = new QGridLayout(charts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_histogram, 0, 0);
    grid->addWidget(m_networkView, 0, 0);
    m_networkView->setVisible(false);
    grid->addWidget(m_curve, 0, 1);
    grid->addWidget(m_series, 1, 0);
    grid->addWidget(m_lowerRight, 1, 1);
    for (int i = 0; i < 2; ++i) {
        grid->setColumnStretch(i, 1);
        grid->setRowStretch(i, 1);
    }

    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(left);
    layout->addWidget(charts, 1);
    setCentralWidget(central);

    // Wiring: every number moves the plan at once.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index == 1) {
            // The network shown last, or at first one where a single person
            // who needs 18 % of their friends can set off a cascade.
            NetworkSettings settings = m_network.Ready() ? m_network.Settings() : NetworkSettings {};
            settings.steps = m_stepsBox->value();  // the steps shown go on
            ShowNetwork(settings);
        } else {
            ShowPlan();
        }
        LessonLeft();
    });
    connect(m_networkView, &NetworkView::nodeClicked, this, &ExplorerWindow::ToggleSeed);
    connect(m_dataSet, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_model.SetDataSet(index);
        m_shownSteps = 0;
        ShowSource();
        Refresh();
        LessonLeft();
        CrowdsChanged();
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
    connect(m_drawCrowds, &QPushButton::clicked, this, [this] {
        m_lowerRight->setCurrentWidget(m_crowds);
        if (m_networkMode)
            DrawManyCrowds();
        else if (m_crowd->currentIndex() != 1)
            m_crowd->setCurrentIndex(1);  // draws through SourceChanged
        else
            DrawManyCrowds();
    });
    connect(m_crowdCount, &QSpinBox::valueChanged, this, [this] {
        if (m_lowerRight->currentWidget() == m_crowds)
            DrawManyCrowds();
        // A network's strip counts as many networks a value, as far as the
        // graph's size allows.
        if (m_networkMode && m_network.Ready())
            UpdateNetworkStrip();
        // A lesson's numbers of crowds or networks are those it counted.
        LessonLeft();
    });
    connect(m_lowerRight, &QTabWidget::currentChanged, this, [this] {
        if (m_lowerRight->currentWidget() == m_crowds)
            DrawManyCrowds();
        else
            StopCrowds();
    });
    connect(m_backToPlan, &QPushButton::clicked, this, [this] {
        m_model.ClosePlanFile();
        m_stripKey.reset();
        ShowSource();
        Refresh();
        LessonLeft();
        CrowdsChanged();
    });
    connect(m_start, &NumberControl::valueChanged, this, [this](double value) {
        if (m_networkMode) {
            NetworkChanged();
            return;
        }
        StartRunAt(value);
        CrowdsChanged();
    });
    connect(m_randomStart, &QPushButton::clicked, this, &ExplorerWindow::RandomStart);
    connect(m_play, &QPushButton::clicked, this, [this] { SetPlaying(!Playing()); });
    connect(m_back, &QPushButton::clicked, this, &ExplorerWindow::StepBack);
    connect(m_forward, &QPushButton::clicked, this, &ExplorerWindow::StepForward);
    connect(m_speed, &QSlider::valueChanged, this, [this](int speed) { m_timer.setInterval(1000 / speed); });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_model.ClearRuns();
        m_shownSteps = 0;
        m_runSeed->clear();
        SetPlaying(false);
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
            examples->addAction(name, this, [this, path] { OpenExample(path); });
    }
    // Networks from the literature, each read as any graph file is.
    examples->addSeparator();
    const std::pair<QString, QString> networks[] = {
        { QStringLiteral("graphs/karate.txt"), tr("Zachary's karate club (34 members)") },
        { QStringLiteral("graphs/florentine.txt"), tr("Padgett's Florentine families (15 families)") },
        { QStringLiteral("graphs/lesmis.txt"), tr("Les Misérables (77 characters)") },
    };
    for (const auto& [name, title] : networks) {
        const QString path = folder.filePath(name);
        if (QFileInfo::exists(path))
            examples->addAction(title, this, [this, path] { OpenExample(path); });
    }
    m_recentMenu = file->addMenu(tr("&Recent files"));
    FillRecentMenu();
    file->addAction(tr("&Save population as…"), QKeySequence::Save, this, &ExplorerWindow::SaveAs);
    file->addSeparator();
    file->addAction(tr("&Export charts (PNG or SVG)…"), QKeySequence(Qt::CTRL | Qt::Key_E), this, &ExplorerWindow::ExportChartsAs);
    file->addAction(tr("&Copy charts"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this, [this] { QApplication::clipboard()->setImage(ChartsImage(2)); });
    file->addAction(tr("Export run as &CSV…"), this, &ExplorerWindow::ExportRunAs);
    file->addAction(tr("Export the network's &graph…"), this, &ExplorerWindow::ExportGraphAs);
    file->addAction(tr("Open in the c&lassic window"), this, &ExplorerWindow::OpenInClassicWindow);
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    // The lessons, each with its one sentence in the status tip, and the
    // panel that shows their texts.
    QMenu* lessons = menuBar()->addMenu(tr("&Lessons"));
    m_lessonPanelAction = lessons->addAction(tr("Show the lesson &panel"));
    m_lessonPanelAction->setCheckable(true);
    m_lessonPanelAction->setChecked(true);
    m_lessonPanelAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(m_lessonPanelAction, &QAction::toggled, m_lessonPanel, &QWidget::setVisible);
    lessons->addSeparator();
    const auto& all = Lessons();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0 && all[i].key.startsWith(QStringLiteral("example")) && !all[i - 1].key.startsWith(QStringLiteral("example")))
            lessons->addSeparator();
        // Each lesson its own key, one character wide so the titles line
        // up: 1 … 9, then A, B, …
        const QChar key = i < 9 ? QChar(u'1' + static_cast<char16_t>(i)) : QChar(u'A' + static_cast<char16_t>(i - 9));
        QAction* action = lessons->addAction(QStringLiteral("&%1  %2").arg(key).arg(all[i].title), this, [this, i] { ShowLesson(static_cast<int>(i)); });
        action->setStatusTip(all[i].summary);
        action->setToolTip(all[i].summary);
    }
    lessons->setToolTipsVisible(true);

    // A class that answers from its phones.
    QMenu* classMenu = menuBar()->addMenu(tr("Cl&ass"));
    classMenu->addAction(tr("&Start a class…"), this, &ExplorerWindow::AskForClass);
    classMenu->addAction(tr("&Continue a class…"), this, &ExplorerWindow::ContinueClass);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    m_presentationAction = view->addAction(tr("&Presentation mode"));
    m_presentationAction->setCheckable(true);
    m_presentationAction->setShortcut(QKeySequence(Qt::Key_F11));
    m_presentationAction->setStatusTip(tr("Full screen, with larger texts and lines for a projector (F11)."));
    connect(m_presentationAction, &QAction::toggled, this, &ExplorerWindow::SetPresentation);
}

void ExplorerWindow::FitControlColumn()
{
    m_controlScroll->widget()->adjustSize();
    m_controlScroll->setMinimumWidth(m_controlScroll->widget()->minimumSizeHint().width() + m_controlScroll->verticalScrollBar()->sizeHint().width() + 2);
}

QWidget* ExplorerWindow::BuildLessonPanel()
{
    m_lessonPanel = new QFrame;
    m_lessonPanel->setObjectName(QStringLiteral("lessonPanel"));
    m_lessonPanel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(m_lessonPanel);
    auto* titleRow = new QHBoxLayout;
    m_lessonTitle = new QLabel;
    m_lessonTitle->setWordWrap(true);
    QFont bold = m_lessonTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    m_lessonTitle->setFont(bold);
    auto* hide = new QToolButton;
    hide->setText(QStringLiteral("✕"));
    hide->setAutoRaise(true);
    hide->setFocusPolicy(Qt::NoFocus);  // Ctrl+L does it from the keyboard
    hide->setAccessibleName(tr("Hide the lesson panel"));
    hide->setToolTip(tr("Hide the lesson panel (Ctrl+L shows it again)"));
    connect(hide, &QToolButton::clicked, this, [this] { m_lessonPanelAction->setChecked(false); });
    titleRow->addWidget(m_lessonTitle, 1);
    titleRow->addWidget(hide, 0, Qt::AlignTop);
    layout->addLayout(titleRow);
    m_lessonSteps = new QHBoxLayout;
    layout->addLayout(m_lessonSteps);
    m_lessonText = new QTextBrowser;
    m_lessonText->setObjectName(QStringLiteral("lessonText"));
    m_lessonText->setOpenLinks(false);
    m_lessonText->setFrameShape(QFrame::NoFrame);
    m_lessonText->setAccessibleName(tr("Lesson text"));
    m_lessonText->setMinimumHeight(80);
    layout->addWidget(m_lessonText, 1);
    return m_lessonPanel;
}

}
