// The explorer's controls and menus: what the window is made of. The window
// class itself (ExplorerWindow.cpp) wires them to the model and the charts;
// the file actions live in FileActions.cpp.

#include "ExplorerWindowState.h"
#include "Lessons.h"

#include "platform/core/Clock.h"
#include "results/PublishedResults.h"

#include <algorithm>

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
    // Word wrap is what makes the text's height depend on the width; both size hints below ask
    // heightForWidth for that height.
    SummaryLabel() { setWordWrap(true); }
    // The hint's width of 100 is only a modest request: the label is added to the status bar with
    // a stretch of 1 and so grows past it. The height is the part that matters, taken from the
    // width the label really has.
    QSize sizeHint() const override { return { 100, heightForWidth(Width()) }; }
    QSize minimumSizeHint() const override { return { 50, heightForWidth(Width()) }; }
    // The height comes from the width the label has, through its size
    // hints, not from widths a layout tries on the way.
    bool hasHeightForWidth() const override { return false; }

protected:
    // A new width can change the number of lines, so the layout is told that the hints have
    // changed. A change of height alone is ignored: it is usually the answer to the hint itself,
    // and asking again would only cause another round of layout.
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        if (event->size().width() != event->oldSize().width())
            updateGeometry();
    }

private:
    // A width of 50 or less is measured as if it were 800, because wrapping a long text into a
    // sliver would ask for a very tall status bar. So 50 gives 800, while 51 gives 51.
    int Width() const { return width() > 50 ? width() : 800; }
};

}

// Creates the widgets that need only a row of settings and stores each in its State field. They
// have no parent yet; BuildControls adds them to layouts, which gives them one. It therefore has
// to run before any layout code uses those fields, and a row missing here leaves its field unset
// there.
void ExplorerWindow::MakeControls()
{
    // Every number, count and button of the column: what it is called, what
    // it says it does, what a screen reader names it and the range it takes.
    // The layout below places them, in this order of tabbing.
    using Scale = NumberControl::Scale;
    // Each row names the State field to fill through a pointer to member. QT_TR_NOOP only marks a
    // text for translation, and tr() looks it up in the loop below; object names stay untranslated
    // so that code can find a widget in any language. The two distributions have no tool tips
    // here, hence the nullptr.
    const struct {
        NumberControl* State::*control;
        const char *label, *objectName, *toolTip;
        double low, high;
        int decimals;
        Scale scale;
    } numbers[] = {
        { &State::members, QT_TR_NOOP("&Members"), "members", QT_TR_NOOP("How many members the population has (1 to 1,000,000)."), 1, 1'000'000, 0,
            Scale::Logarithmic },
        { &State::entryFirst, QT_TR_NOOP("mean"), "entryFirst", nullptr, -50, 150, 2, Scale::Linear },
        { &State::entrySecond, QT_TR_NOOP("spread"), "entrySecond", nullptr, 0, 60, 2, Scale::Linear },
        { &State::exitFirst, QT_TR_NOOP("mean"), "exitFirst", nullptr, -50, 200, 2, Scale::Linear },
        { &State::exitSecond, QT_TR_NOOP("spread"), "exitSecond", nullptr, 0, 60, 2, Scale::Linear },
        { &State::start, QT_TR_NOOP("S&tart %"), "start", QT_TR_NOOP("The level a run starts from; a click in the reaction curve sets it too."), 0, 99.99, 2,
            Scale::Linear },
    };
    // A spin box shows its special text in place of its lowest value, so the steps box reads
    // "until settled" at 0 and a number from 1 on. The highest seed, 2,000,000,000, still fits the
    // int that QSpinBox holds.
    const struct {
        QSpinBox* State::*box;
        const char *objectName, *accessibleName, *toolTip;
        int low, high, value;
        const char* special;
        bool separators;
        int maximumWidth;
    } counts[] = {
        { &State::seed, nullptr, QT_TR_NOOP("Crowd seed"), QT_TR_NOOP("The seed of the random crowd: the same seed gives the same crowd."), 0, 2'000'000'000, 0,
            nullptr, false, 110 },
        { &State::crowdCount, "crowdCount", QT_TR_NOOP("Number of crowds"), QT_TR_NOOP("How many random crowds to draw at once (1 to 100,000)."), 1, 100'000,
            1000, nullptr, true, 0 },
        { &State::stepsBox, "steps", QT_TR_NOOP("Steps"),
            QT_TR_NOOP("How many steps a run goes: until settled (until it stands on its cycle, at least 50 steps; a network's swinging run at most 500), or "
                       "a number up to 100,000."),
            0, ExplorerModel::MaxSteps, 0, QT_TR_NOOP("until settled"), true, 0 },
    };
    // A nullptr leaves that property alone. The two step buttons have no text here because they
    // get their arrows after the loop, which is why they carry an accessible name instead.
    const struct {
        QPushButton* State::*button;
        const char *text, *objectName, *accessibleName, *toolTip;
    } buttons[] = {
        { &State::backToPlan, QT_TR_NOOP("Back to the plan"), nullptr, nullptr, QT_TR_NOOP("Leave the file's population and show the plan again.") },
        { &State::newCrowd, QT_TR_NOOP("&New crowd"), nullptr, nullptr, QT_TR_NOOP("Draw another random crowd from the same plan (a new seed).") },
        { &State::drawCrowds, QT_TR_NOOP("Many cro&wds"), nullptr, nullptr,
            QT_TR_NOOP("Draw that many random crowds from the plan, with seeds from the shown seed on, and show where their runs settle.") },
        { &State::randomStart, QT_TR_NOOP("&Random start"), nullptr, nullptr, QT_TR_NOOP("Start a run from a random level, seeded as tolvane-cli seeds one.") },
        { &State::back, nullptr, nullptr, QT_TR_NOOP("Step back"), QT_TR_NOOP("One step back (Left)") },
        { &State::play, QT_TR_NOOP("Play"), "play", nullptr, QT_TR_NOOP("Play or pause the run (Space)") },
        { &State::forward, nullptr, nullptr, QT_TR_NOOP("Step forward"), QT_TR_NOOP("One step forward (Right)") },
        { &State::clear, QT_TR_NOOP("&Clear runs"), "clearRuns", nullptr, QT_TR_NOOP("Remove every run from the charts.") },
    };
    // Lets optional texts be nullptr: they become an empty QString, which for a spin box means no
    // special text and for a button no caption.
    const auto word = [this](const char* text) { return text ? tr(text) : QString(); };
    for (const auto& number : numbers) {
        auto* control = new NumberControl(tr(number.label), number.low, number.high, number.decimals, number.scale);
        control->setObjectName(QString::fromLatin1(number.objectName));
        if (number.toolTip)
            control->SetToolTip(tr(number.toolTip));
        d.get()->*number.control = control;
    }
    for (const auto& count : counts) {
        auto* box = new QSpinBox;
        // The range has to come before the value. A new QSpinBox runs from 0 to 99 and clips what
        // it is given, so the 1000 of the number of crowds would otherwise end up as 99.
        box->setRange(count.low, count.high);
        box->setValue(count.value);
        box->setGroupSeparatorShown(count.separators);
        box->setSpecialValueText(word(count.special));
        if (count.objectName)
            box->setObjectName(QString::fromLatin1(count.objectName));
        box->setAccessibleName(tr(count.accessibleName));
        box->setToolTip(tr(count.toolTip));
        // 0 stands for no limit and must not reach setMaximumWidth, which would shrink the box to
        // nothing.
        if (count.maximumWidth)
            box->setMaximumWidth(count.maximumWidth);
        d.get()->*count.box = box;
    }
    for (const auto& entry : buttons) {
        auto* button = new QPushButton(word(entry.text));
        if (entry.objectName)
            button->setObjectName(QString::fromLatin1(entry.objectName));
        if (entry.accessibleName)
            button->setAccessibleName(tr(entry.accessibleName));
        button->setToolTip(tr(entry.toolTip));
        d.get()->*entry.button = button;
    }
    d->back->setText(QStringLiteral("◀"));
    d->forward->setText(QStringLiteral("▶"));
}

// Builds the whole window content around the widgets of MakeControls. The chart widgets
// (histogram, network view, curve, series, strip, crowds) must exist beforehand, since they are
// only placed here. Signals are connected at the very end, so the starting values and items set on
// the way do not run the handlers of WireControls. BuildMenus has to come later, because it
// connects to the lesson panel made here.
void ExplorerWindow::BuildControls()
{
    MakeControls();
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);

    auto* dataSetRow = new QFormLayout;
    d->dataSetRow = dataSetRow;
    d->dataSet = new QComboBox;
    // The position in this list goes to the model's SetDataSet as it is, so the order of the items
    // is part of the meaning: 0 for TV, 1 for fashion.
    d->dataSet->addItems({ QStringLiteral("ＴＶ (TV)"), QStringLiteral("服装 (fashion)") });
    d->dataSet->setAccessibleName(tr("Data set"));
    d->dataSet->setObjectName(QStringLiteral("dataSet"));
    d->dataSet->setToolTip(tr("The data set shown: each has a population of its own."));
    dataSetRow->addRow(tr("&Data set"), d->dataSet);
    column->addLayout(dataSetRow);

    d->populationBox = new QGroupBox(tr("Population"));
    auto* population = new QVBoxLayout(d->populationBox);
    auto* kindRow = new QFormLayout;
    d->kind = new QComboBox;
    // WireControls tests for index 1 to show the network and takes any other index as the plan, so
    // these two must keep their order.
    d->kind->addItems({ tr("a plan (everyone sees everyone)"), tr("a network (each sees their neighbours)") });
    d->kind->setAccessibleName(tr("Population kind"));
    d->kind->setToolTip(tr("A well-mixed population from a plan, or the same thresholds among neighbours on a network."));
    kindRow->addRow(tr("&Kind"), d->kind);
    population->addLayout(kindRow);
    d->fileLabel = new QLabel;
    d->fileLabel->setWordWrap(true);
    population->addWidget(d->fileLabel);
    population->addWidget(d->backToPlan);
    // The plan's controls, hidden as a whole while a file's population shows.
    d->planControls = new QWidget;
    // The container exists only to hide the controls together; without margins its contents line
    // up with the rows around it.
    auto* plan = new QVBoxLayout(d->planControls);
    plan->setContentsMargins(0, 0, 0, 0);
    plan->addWidget(d->members);
    // A distribution: its kind and its two numbers, named by the kind.
    auto addDistribution = [&](const QString& label, const QString& name, const QString& tip, bool exit, QComboBox*& kind, NumberControl* first,
                               NumberControl* second) {
        // The combo box is created here and handed back through the reference to the State field,
        // while the two number controls already exist and are passed as plain pointers.
        kind = new QComboBox;
        kind->addItems({ tr("normal"), tr("uniform"), tr("ladder"), tr("constant") });
        // Only the exit can be "never". It is added last, so the four shared kinds keep the
        // indices 0 to 3 in both boxes.
        if (exit)
            kind->addItem(tr("never"));
        kind->setAccessibleName(name);
        kind->setToolTip(tip);
        auto* row = new QFormLayout;
        row->addRow(label, kind);
        plan->addLayout(row);
        plan->addWidget(first);
        plan->addWidget(second);
    };
    addDistribution(tr("&Entry"), tr("Entry distribution"), tr("How the entry thresholds are spread over the members."), false, d->entryKind, d->entryFirst,
        d->entrySecond);
    addDistribution(tr("E&xit"), tr("Exit distribution"), tr("How the exit thresholds are spread; never: nobody leaves."), true, d->exitKind, d->exitFirst,
        d->exitSecond);
    auto* crowdRow = new QHBoxLayout;
    d->crowd = new QComboBox;
    // Index 1, the random crowd, is what the "New crowd" and "Many crowds" handlers select, so the
    // order matters here too.
    d->crowd->addItems({ tr("expected crowd (quantiles)"), tr("random crowd") });
    d->crowd->setAccessibleName(tr("Crowd"));
    d->crowd->setToolTip(tr("The expected crowd of the plan, or a crowd drawn at random from it."));
    crowdRow->addWidget(d->crowd, 1);
    crowdRow->addWidget(d->seed);
    plan->addLayout(crowdRow);
    // Many random crowds at once, from the shown seed on.
    auto* manyRow = new QHBoxLayout;
    manyRow->addWidget(d->newCrowd);
    manyRow->addWidget(d->crowdCount);
    manyRow->addWidget(d->drawCrowds, 1);
    plan->addLayout(manyRow);
    population->addWidget(d->planControls);
    d->networkControls = BuildNetworkControls();
    d->networkControls->setVisible(false);
    // Goes in just before the plan's controls, so that the network's controls take the same place
    // in the column when they are shown instead.
    population->insertWidget(population->indexOf(d->planControls), d->networkControls);
    column->addWidget(d->populationBox);

    auto* runBox = new QGroupBox(tr("Runs"));
    auto* runs = new QVBoxLayout(runBox);
    runs->addWidget(d->start);
    auto* startRow = new QHBoxLayout;
    d->runSeed = new QLabel;
    // The text can be selected so that the seed of a random start can be copied.
    d->runSeed->setTextInteractionFlags(Qt::TextSelectableByMouse);
    startRow->addWidget(d->randomStart);
    startRow->addWidget(d->runSeed, 1);
    runs->addLayout(startRow);
    auto* stepsRow = new QFormLayout;
    stepsRow->addRow(tr("Ste&ps"), d->stepsBox);
    runs->addLayout(stepsRow);
    auto* playRow = new QHBoxLayout;
    playRow->addWidget(d->back);
    playRow->addWidget(d->play, 1);
    playRow->addWidget(d->forward);
    runs->addLayout(playRow);
    auto* speedRow = new QFormLayout;
    d->speed = new QSlider(Qt::Horizontal);
    d->speed->setToolTip(tr("How fast a run plays."));
    // The lowest speed has to stay at 1 or more: the handler in WireControls divides 1000 by this
    // value to get the timer's interval.
    d->speed->setRange(1, 20);
    d->speed->setValue(5);
    d->speed->setAccessibleName(tr("Speed"));
    speedRow->addRow(tr("&Speed"), d->speed);
    runs->addLayout(speedRow);
    runs->addWidget(d->clear);
    column->addWidget(runBox);
    // The summary stays in sight under everything, however the column scrolls.
    d->summary = new SummaryLabel;
    d->summary->setObjectName(QStringLiteral("summary"));
    d->summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    d->summary->setToolTip(tr("The population's size, its cycles and its critical mass."));
    // The stretch of 1 hands the label the free width of the status bar, from which it works out
    // how many lines it needs.
    statusBar()->addWidget(d->summary, 1);
    // Takes up the spare height below the last box, so the boxes stay together at the top in a
    // tall window.
    column->addStretch(1);

    // The controls scroll up and down, never sideways: the column is as
    // wide as its widest control needs.
    auto* scroll = new QScrollArea;
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    // With no horizontal bar, a column narrower than its contents would cut them off;
    // FitControlColumn prevents that with a minimum width. It needs both the scroll area's widget
    // and controlScroll, so it is called only after these are set.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    d->controlScroll = scroll;
    FitControlColumn();

    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    // The lesson panel gets no stretch, so spare height goes to the scrolling controls below it.
    leftColumn->addWidget(BuildLessonPanel(), 0);
    leftColumn->addWidget(scroll, 1);

    d->lowerRight = new QTabWidget;
    d->lowerRight->setDocumentMode(true);
    // The tool tips below go by index, 0 for the strip and 1 for the crowds, so a tab put in front
    // of these would shift them. The handlers compare the current widget instead and do not depend
    // on the order.
    d->lowerRight->addTab(d->strip, tr("Strip"));
    d->lowerRight->addTab(d->crowds, tr("Many crowds"));
    d->lowerRight->setTabToolTip(0, d->strip->toolTip());
    d->lowerRight->setTabToolTip(1, tr("Where many random crowds of the plan settle."));

    auto* charts = new QWidget;
    auto* grid = new QGridLayout(charts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(d->histogram, 0, 0);
    // Shares the top left cell with the histogram. The grid would draw them over each other, so
    // only one of the two should be visible at a time; at first it is the histogram.
    grid->addWidget(d->networkView, 0, 0);
    d->networkView->setVisible(false);
    grid->addWidget(d->curve, 0, 1);
    grid->addWidget(d->series, 1, 0);
    grid->addWidget(d->lowerRight, 1, 1);
    // Equal stretch shares spare room evenly between the two columns and the two rows.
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
    WireControls();
}

// Connects each control to the model and the views. These signals also fire when code changes a
// value, not only when a person does, and stay silent when the value set is the one already there.
// Some handlers rely on this to start others, so a call that sets a control can set off a
// recalculation.
void ExplorerWindow::WireControls()
{
    // Every number moves the plan at once.
    connect(d->stepsBox, &QSpinBox::valueChanged, this, [this](int steps) { SetSteps(steps); });
    connect(d->kind, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index == 1) {
            // The network shown last, or at first one where a single person
            // who needs 18 % of their friends can set off a cascade.
            NetworkSettings settings = d->network.Ready() ? d->network.Settings() : NetworkSettings {};
            settings.steps = d->stepsBox->value();  // the steps shown go on
            ShowNetwork(settings);
        } else {
            ShowPlan();
        }
        LessonLeft();
    });
    connect(d->networkView, &NetworkView::nodeClicked, this, &ExplorerWindow::ToggleSeed);
    // The model switches first, so that ShowSource and Refresh work from the new data set; the
    // count of shown steps is reset because it belonged to the runs of the other one.
    connect(d->dataSet, &QComboBox::currentIndexChanged, this, [this](int index) {
        d->model.SetDataSet(index);
        d->shownSteps = 0;
        ShowSource();
        Refresh();
        LessonLeft();
        CrowdsChanged();
    });
    // Each number says which parameter moved, so SourceChanged can tell them apart.
    connect(d->members, &NumberControl::valueChanged, this, [this] { SourceChanged(Parameter::Members); });
    connect(d->entryFirst, &NumberControl::valueChanged, this, [this] { SourceChanged(Parameter::EntryFirst); });
    connect(d->entrySecond, &NumberControl::valueChanged, this, [this] { SourceChanged(Parameter::EntrySecond); });
    connect(d->exitFirst, &NumberControl::valueChanged, this, [this] { SourceChanged(Parameter::ExitFirst); });
    connect(d->exitSecond, &NumberControl::valueChanged, this, [this] { SourceChanged(Parameter::ExitSecond); });
    // The choice boxes and the seed have no Parameter of their own here, so they pass on the one
    // last moved.
    for (QComboBox* box : { d->entryKind, d->exitKind, d->crowd })
        connect(box, &QComboBox::currentIndexChanged, this, [this] { SourceChanged(d->lastMoved); });
    connect(d->seed, &QSpinBox::valueChanged, this, [this] { SourceChanged(d->lastMoved); });
    connect(d->newCrowd, &QPushButton::clicked, this, [this] {
        // Selects the random crowd before changing the seed. Each of the two calls that really
        // changes something runs SourceChanged once, so coming from the expected crowd it runs
        // twice.
        d->crowd->setCurrentIndex(1);
        // The remainder keeps the seed between 0 and 1,999,999,999, within the box's range and an
        // int: a clock seed of 2,500,000,007 becomes 500,000,007. Without it the cast could turn
        // negative and the box would clip the seed to 0.
        d->seed->setValue(static_cast<int>(ClockSeed() % 2'000'000'000u));
    });
    connect(d->drawCrowds, &QPushButton::clicked, this, [this] {
        // If the tab was not in front, this already draws through the currentChanged handler
        // below. The branches that follow serve the case where it was in front and no signal
        // comes, so DrawManyCrowds has to cope with two calls in a row.
        d->lowerRight->setCurrentWidget(d->crowds);
        if (d->networkMode)
            DrawManyCrowds();
        else if (d->crowd->currentIndex() != 1)
            d->crowd->setCurrentIndex(1);  // draws through SourceChanged
        else
            DrawManyCrowds();
    });
    // Crowds are drawn again only while their tab is in front. A count changed behind the strip
    // needs nothing at once, because opening the tab draws with the count of that moment.
    connect(d->crowdCount, &QSpinBox::valueChanged, this, [this] {
        if (d->lowerRight->currentWidget() == d->crowds)
            DrawManyCrowds();
        // A network's strip counts as many networks a value, as far as the
        // graph's size allows.
        if (d->networkMode && d->network.Ready())
            UpdateNetworkStrip();
        // A lesson's numbers of crowds or networks are those it counted.
        LessonLeft();
    });
    // Leaving the tab stops the drawing, so no work goes on for a chart out of sight.
    connect(d->lowerRight, &QTabWidget::currentChanged, this, [this] {
        if (d->lowerRight->currentWidget() == d->crowds)
            DrawManyCrowds();
        else
            StopCrowds();
    });
    // The file is closed and the strip's key dropped before anything is shown again, so that the
    // views are rebuilt from the plan and not from the file's population.
    connect(d->backToPlan, &QPushButton::clicked, this, [this] {
        d->model.ClosePlanFile();
        d->stripKey.reset();
        ShowSource();
        Refresh();
        LessonLeft();
        CrowdsChanged();
    });
    connect(d->start, &NumberControl::valueChanged, this, [this](double value) {
        // In network mode the start level is one of the network's inputs, so the change goes to
        // NetworkChanged and no run of the plan is started.
        if (d->networkMode) {
            NetworkChanged();
            return;
        }
        StartRunAt(value);
        CrowdsChanged();
    });
    connect(d->randomStart, &QPushButton::clicked, this, &ExplorerWindow::RandomStart);
    connect(d->play, &QPushButton::clicked, this, [this] { SetPlaying(!Playing()); });
    connect(d->back, &QPushButton::clicked, this, &ExplorerWindow::StepBack);
    connect(d->forward, &QPushButton::clicked, this, &ExplorerWindow::StepForward);
    // The speed is in steps a second: 5 gives an interval of 200 ms and 20 gives 50 ms. The
    // slider's first value is set before this connection exists and does not reach the timer from
    // here.
    connect(d->speed, &QSlider::valueChanged, this, [this](int speed) { d->timer.setInterval(1000 / speed); });
    // Clearing also forgets the shown steps and the random start's seed and stops playing, since
    // all of these refer to runs that are gone; the refresh comes last to show the result.
    connect(d->clear, &QPushButton::clicked, this, [this] {
        d->model.ClearRuns();
        d->shownSteps = 0;
        d->runSeed->clear();
        SetPlaying(false);
        Refresh();
    });
}

// Fills the menu bar and needs the lesson panel, so BuildControls has to have run. Actions made in
// loops capture their path or index by value, because the loop's variables are gone when someone
// clicks.
void ExplorerWindow::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open…"), QKeySequence::Open, this, &ExplorerWindow::Open);
    QMenu* examples = file->addMenu(tr("&Examples"));
    const QDir folder(ExamplesFolder());
    for (const QString& name : { QStringLiteral("tolvane.txt"), QStringLiteral("cascade/climbs/tolvane.txt"), QStringLiteral("cascade/stops/tolvane.txt") }) {
        const QString path = folder.filePath(name);
        // An example that is not in the folder gets no entry, so an incomplete folder shortens the
        // menu instead of offering files that cannot be opened.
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
    d->recentMenu = file->addMenu(tr("&Recent files"));
    // Needs the menu stored in the line above, which is kept in State so that the list can be
    // filled again.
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
    d->lessonPanelAction = lessons->addAction(tr("Show the lesson &panel"));
    d->lessonPanelAction->setCheckable(true);
    // Ticked before the connection is made, so this first tick does not touch the panel. From then
    // on the action is the one switch for it: the panel's own ✕ unticks the action too, which
    // keeps tick and panel in step.
    d->lessonPanelAction->setChecked(true);
    d->lessonPanelAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(d->lessonPanelAction, &QAction::toggled, d->lessonPanel, &QWidget::setVisible);
    lessons->addSeparator();
    const auto& all = Lessons();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Puts one line between the ordinary lessons and the first whose key begins with
        // "example". The test for i > 0 comes first because there is no lesson before the first to
        // compare with.
        if (i > 0 && all[i].key.startsWith(QStringLiteral("example")) && !all[i - 1].key.startsWith(QStringLiteral("example")))
            lessons->addSeparator();
        // Each lesson its own key, one character wide so the titles line
        // up: 1 … 9, then A, B, …
        const QChar key = i < 9 ? QChar(u'1' + static_cast<char16_t>(i)) : QChar(u'A' + static_cast<char16_t>(i - 9));
        // The & makes the key the entry's mnemonic: index 0 gets 1, index 8 gets 9, index 9 gets A
        // and index 10 gets B. The letters last up to index 34, which is Z, so the scheme holds 35
        // lessons.
        QAction* action = lessons->addAction(QStringLiteral("&%1  %2").arg(key).arg(all[i].title), this, [this, i] { ShowLesson(static_cast<int>(i)); });
        action->setStatusTip(all[i].summary);
        action->setToolTip(all[i].summary);
    }
    // The field's published results, each opening the lesson that shows it.
    lessons->addSeparator();
    QMenu* published = lessons->addMenu(tr("Published &results"));
    // Looks for the first lesson that lists the result by name and stops there, so a result shown
    // in several lessons appears once. A result that no lesson lists gets no entry. The names have
    // to match exactly.
    for (const results::PublishedResult& result : results::PublishedResults()) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (std::find(all[i].results.begin(), all[i].results.end(), result.name) == all[i].results.end())
                continue;
            QAction* action = published->addAction(tr("%1 (lesson: %2)").arg(QString::fromStdString(result.name), all[i].title), this, [this, i] { ShowLesson(static_cast<int>(i)); });
            action->setStatusTip(QString::fromStdString(result.citation));
            action->setToolTip(QString::fromStdString(result.summary + " — tolvane-cli reproduce " + result.name));
            break;
        }
    }
    // Menus do not show the tool tips of their actions unless told to, and the ones set above
    // would stay unseen.
    published->setToolTipsVisible(true);
    lessons->setToolTipsVisible(true);

    // A class that answers from its phones.
    QMenu* classMenu = menuBar()->addMenu(tr("Cl&ass"));
    classMenu->addAction(tr("&Start a class…"), this, &ExplorerWindow::AskForClass);
    classMenu->addAction(tr("&Continue a class…"), this, &ExplorerWindow::ContinueClass);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    d->presentationAction = view->addAction(tr("&Presentation mode"));
    d->presentationAction->setCheckable(true);
    d->presentationAction->setShortcut(QKeySequence(Qt::Key_F11));
    d->presentationAction->setStatusTip(tr("Full screen, with larger texts and lines for a projector (F11)."));
    // Listens to toggled and not to triggered, so presentation mode also follows when code ticks
    // or unticks the action.
    connect(d->presentationAction, &QAction::toggled, this, &ExplorerWindow::SetPresentation);
}

// Sets the scroll area's minimum width to what its contents need, plus the vertical bar and 2
// pixels. The bar is counted even while hidden, so the controls are not squeezed when it appears.
// Contents 240 wide with a bar of 16 give 258. A control that later needs more room calls for
// another run.
void ExplorerWindow::FitControlColumn()
{
    d->controlScroll->widget()->adjustSize();
    d->controlScroll->setMinimumWidth(d->controlScroll->widget()->minimumSizeHint().width() + d->controlScroll->verticalScrollBar()->sizeHint().width() + 2);
}

// Builds the panel and returns it without a parent; the layout in BuildControls takes it over. The
// menu action that shows and hides it does not exist yet, so the ✕ button looks it up only when
// clicked.
QWidget* ExplorerWindow::BuildLessonPanel()
{
    d->lessonPanel = new QFrame;
    d->lessonPanel->setObjectName(QStringLiteral("lessonPanel"));
    d->lessonPanel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(d->lessonPanel);
    auto* titleRow = new QHBoxLayout;
    d->lessonTitle = new QLabel;
    d->lessonTitle->setWordWrap(true);
    QFont bold = d->lessonTitle->font();
    bold.setBold(true);
    // The title grows in proportion to the label's own font and not to a fixed size: 10 points
    // become 11.5.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    d->lessonTitle->setFont(bold);
    auto* hide = new QToolButton;
    hide->setText(QStringLiteral("✕"));
    hide->setAutoRaise(true);
    hide->setFocusPolicy(Qt::NoFocus);  // Ctrl+L does it from the keyboard
    hide->setAccessibleName(tr("Hide the lesson panel"));
    hide->setToolTip(tr("Hide the lesson panel (Ctrl+L shows it again)"));
    connect(hide, &QToolButton::clicked, this, [this] { d->lessonPanelAction->setChecked(false); });
    titleRow->addWidget(d->lessonTitle, 1);
    titleRow->addWidget(hide, 0, Qt::AlignTop);
    layout->addLayout(titleRow);
    d->lessonSteps = new QHBoxLayout;
    layout->addLayout(d->lessonSteps);
    d->lessonText = new QTextBrowser;
    d->lessonText->setObjectName(QStringLiteral("lessonText"));
    // Keeps the browser from following a link itself, which would replace the lesson's text; a
    // click then only emits anchorClicked.
    d->lessonText->setOpenLinks(false);
    d->lessonText->setFrameShape(QFrame::NoFrame);
    d->lessonText->setAccessibleName(tr("Lesson text"));
    d->lessonText->setMinimumHeight(80);
    layout->addWidget(d->lessonText, 1);
    return d->lessonPanel;
}

}
