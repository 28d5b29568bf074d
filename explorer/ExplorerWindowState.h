#pragma once

// What an explorer window holds, for the window's own files: the model it
// shows, its controls and charts, and the work going on beside it. The
// members stand in the order they are made and go in the reverse order.

#include "Background.h"
#include "ChartViews.h"
#include "ClassWindow.h"
#include "ExplorerWindow.h"
#include "NetworkView.h"
#include "NumberControl.h"

#include <QPointer>
#include <QThread>
#include <QTimer>

namespace tolvane::explorer {

struct ExplorerWindow::State {
    ExplorerModel model;
    Parameter lastMoved = Parameter::EntrySecond;

    QComboBox* dataSet;
    QFormLayout* dataSetRow;
    QGroupBox* populationBox;
    QLabel* fileLabel;
    QPushButton* backToPlan;
    QWidget* planControls;
    NumberControl* members;
    QComboBox* entryKind;
    NumberControl* entryFirst;
    NumberControl* entrySecond;
    QComboBox* exitKind;
    NumberControl* exitFirst;
    NumberControl* exitSecond;
    QComboBox* crowd;
    QSpinBox* seed;
    QPushButton* newCrowd;

    NumberControl* start;
    // The plan's start while "Start %" shows a network's start share.
    double planStart = 0;
    // How long runs go: 0 ("until settled") or a number of steps.
    QSpinBox* stepsBox;
    QPushButton* randomStart;
    QLabel* runSeed;
    QPushButton* play;
    QPushButton* back;
    QPushButton* forward;
    QSlider* speed;
    QPushButton* clear;
    QLabel* summary;
    QSpinBox* crowdCount;
    QPushButton* drawCrowds;
    QScrollArea* controlScroll = nullptr;

    QFrame* lessonPanel;
    QLabel* lessonTitle;
    QHBoxLayout* lessonSteps;
    QTextBrowser* lessonText;
    QAction* lessonPanelAction = nullptr;
    QAction* presentationAction = nullptr;
    // Where the window stood before presentation mode.
    QRect beforePresentation;
    int lesson = -1;
    int lessonStep = 0;
    bool lessonChanged = false;
    // The lesson's text as its own population made it.
    QString lessonBody;
    // The example file a lesson waits for.
    QString lessonFile;
    // A run to start once the file being read is shown (a class's population).
    std::optional<double> runAfterOpening;

    QComboBox* kind;
    QWidget* networkControls;
    QComboBox* family;
    NumberControl* nodes;
    NumberControl* familyNumber;
    NumberControl* rewiring;
    QComboBox* seedKind;
    NumberControl* seedNumber;
    QComboBox* update;
    NumberControl* updateShare;
    QComboBox* entryNeed;
    NumberControl* friends;
    QSpinBox* graphSeed;
    QPushButton* newGraph;
    bool networkMode = false;
    NetworkModel network;
    NetworkView* networkView;
    int laidOutVersion = -1;
    std::vector<QPointer<QThread>> layouts;
    std::shared_ptr<NetworkJob> networkJob;
    std::optional<NetworkSettings> pendingNetwork;
    std::shared_ptr<StripJob> stripJob;
    // The graph file being read, if any: a newer opening cancels it.
    std::shared_ptr<GraphReading> graphReading;
    std::string stripNetworkKey;

    HistogramView* histogram;
    CurveView* curve;
    SeriesView* series;
    StripView* strip;
    CrowdsView* crowds;
    QTabWidget* lowerRight;

    // What the strip was computed for: every number but the moving one.
    struct StripKey {
        int dataSet;
        Parameter moved;
        std::int64_t members;
        Distribution::Kind entryKind;
        double entryFirst, entrySecond;
        Distribution::Kind exitKind;
        double exitFirst, exitSecond;
        bool operator==(const StripKey&) const = default;
    };
    std::optional<StripKey> stripKey;
    std::vector<QuantileRow> stripPoints;

    QMenu* recentMenu = nullptr;
    QPointer<ClassWindow> classWindow;
    std::shared_ptr<Loading> loading;
    QThread* loadThread = nullptr;
    std::unique_ptr<QAbstractFileIconProvider> iconProvider;
    std::shared_ptr<CrowdJob> crowdJob;
    QTimer crowdTimer;
    QTimer timer;
    int shownSteps = 0;
    std::uint32_t nextSeed;
    // Last, so that its threads are gone before anything they may tell.
    Background background;
};

}
