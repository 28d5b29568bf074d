#pragma once

#include "explorers/ExplorerModel.h"
#include "explorers/NetworkModel.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string_view>

class QAbstractFileIconProvider;
class QAction;
class QFormLayout;
class QFrame;
class QHBoxLayout;
class QTabWidget;
class QTextBrowser;
class QCheckBox;
class QFileDialog;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QScrollArea;
class QSpinBox;

class QProgressDialog;

namespace tolvane::explorer {

struct LessonStep;
struct ClassStart;
class ClassWindow;
class CrowdsView;
class NetworkView;
class StripView;

// The explorer: a population from a plan (or a data file) on the left, its
// charts on the right, updated while a slider moves, and the runs animated
// step by step.
class ExplorerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ExplorerWindow(QWidget* parent = nullptr);
    ~ExplorerWindow() override;

    // The folder of the bundled examples.
    static QString ExamplesFolder();

    const ExplorerModel& Model() const;

    // What the controls and the tests call. A data file is read on a thread
    // of its own, once, with progress and a way to cancel; the model changes
    // when the reading is done and good.
    void OpenDataFile(const QString& path);
    bool Opening() const;
    void CancelOpening();
    // Each writer returns why the file was not written, in the explorer's
    // words, or an empty text when it was.
    QString SaveDataFile(const QString& path);
    QString ExportCharts(const QString& path);
    QString ExportRun(const QString& path);
    // The network's graph with every node's thresholds: GraphML for a name
    // ending in .graphml, an edge list otherwise (tolvane-cli cascade
    // --graph-out writes the same). Without a network, why not.
    QString ExportGraph(const QString& path);
    // Starts `program` (the classic window) in a folder of its own holding the
    // population as tolvane.txt; the folder goes when the program ends.
    // Returns the folder, empty when nothing could be started.
    QString StartClassicWindow(const QString& program);
    // A file dialog as the explorer shows it, which never reads a file's
    // contents to choose its icon.
    QFileDialog* MakeFileDialog(const QString& title, const QString& folder, const QString& filter, bool saving);
    void StartRunAt(double level);
    void RandomStart();
    void SetPlaying(bool playing);
    bool Playing() const;
    void StepForward();
    void StepBack();
    int ShownSteps() const;

    // Lessons: the population, runs and text of lesson `lesson` (an index
    // into Lessons()), view `step`; an example file's view is read first.
    void ShowLesson(int lesson, int step = 0);
    int LessonShown() const;
    int LessonStepShown() const;
    // Many random crowds of the plan, drawn on threads of their own; a new
    // drawing stops the one going on. Nothing when no plan is shown.
    void DrawManyCrowds();
    bool DrawingCrowds() const;
    const CrowdsView& Crowds() const;
    // Full screen with larger texts and lines, or back.
    void SetPresentation(bool on);

    // The third kind of population: a network. Its settings go into the
    // controls and the network is made, run and drawn (laid out on a thread
    // of its own when it is not a ring).
    void ShowNetwork(const NetworkSettings& settings);
    void ShowPlan();
    bool NetworkShown() const;
    const NetworkModel& Network() const;
    const NetworkView& NetworkPicture() const;
    const StripView& Strip() const;
    // A graph file (GraphML, GML, Pajek, or an edge list: by its ending, or
    // for any other name by its first line) read beside the window and shown
    // as the network's graph.
    // With Settings::Plain the graph comes with the network's plain
    // settings (one best-connected seed, entries at 18 %, no exits, nobody
    // in at the start) rather than those shown now.
    enum class GraphSettings { Shown,
        Plain };
    void OpenGraphFile(const QString& path, GraphSettings settings = GraphSettings::Shown);
    // One of the bundled examples, as File ▸ Examples opens it: with its own
    // plain settings, outside any lesson.
    void OpenExample(const QString& path);

    // A class that takes part: its window, and the class's population shown
    // here once the question closes. Null when the class cannot start, after
    // telling why (or with the reason in `problem`); one class at a time.
    ClassWindow* StartClass(const ClassStart& start, QString* problem = nullptr);
    // The population a class saved, run as its phones were told.
    void OpenClassPopulation(const QString& path, double start);
    ClassWindow* Classroom() const;
    static bool IsGraphFile(const QString& path);
    // Makes node `node` a seed, or no longer one.
    void ToggleSeed(std::uint32_t node);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The control column and the charts: the controls made from one table
    // (MakeControls), placed (BuildControls) and wired (WireControls).
    void MakeControls();
    void BuildControls();
    void WireControls();
    QWidget* BuildNetworkControls();
    // The network controls into the settings, and the network made again.
    void NetworkChanged();
    void PutNetworkSettings(const NetworkSettings& settings);
    void RunNetwork();
    // Sets the network and shows it: at once for a small graph, on a thread
    // for a large one (the latest settings asked for while it works follow).
    void MakeNetwork(const NetworkSettings& settings);
    struct NetworkJob;
    void FinishNetwork(const std::shared_ptr<NetworkJob>& job);
    // Back to the plan's or a file's charts, the population left as it is.
    void LeaveNetwork();
    // The strip of a network: global cascades over the family's number,
    // computed on threads when anything but that number changed.
    void UpdateNetworkStrip();
    void StopNetworkStrip();
    struct StripJob;
    void LayOut();
    QString NetworkSummary() const;
    void BuildMenus();
    QWidget* BuildLessonPanel();
    void ShowLessonText();
    void ShowLessonSteps();
    // No lesson shown: the panel says where the lessons are.
    void LeaveLesson();
    // Something shown changed: the panel says whether the population is
    // still one of the lesson's views (then that view's text) or no longer.
    void LessonLeft();
    // What a lesson's view shows and what the window shows now, as text
    // that is equal when they show the same population and steps.
    std::string LessonStepKey(const LessonStep& view) const;
    std::string ShownKey(const LessonStep& view) const;
    static std::string PlanKey(const DataSetSource& source, int dataSet);
    // A file is in: the lesson that asked for it goes on.
    void LessonFileRead(const QString& path);
    void FitToScreen();
    // The window's style: focus plainly shown; larger texts for a projector.
    // `textScale` 1 is the desktop's own size.
    void SetStyle(double textScale);
    // The control column as wide as its widest control needs: it scrolls
    // up and down, never sideways.
    void FitControlColumn();
    // After a plan change: the crowds follow when they are shown.
    void CrowdsChanged();
    void StopCrowds();
    void ShowCrowdProgress();
    struct CrowdJob;
    void FinishCrowds(const std::shared_ptr<CrowdJob>& job);
    // Many networks of the shown settings, as many crowds are drawn.
    void DrawManyNetworks();
    void SourceChanged(Parameter moved);
    void ShowSource();
    void Refresh();
    // The summary line: whole when it fits, counted when not.
    void ShowSummary();
    void UpdateStrip();
    void ShowStepControls();
    // Runs go `steps` steps, or with 0 until settled (the Steps control).
    void SetSteps(int steps);
    void Open();
    void SaveAs();
    void ExportChartsAs();
    void ExportRunAs();
    void ExportGraphAs();
    void OpenInClassicWindow();
    void RememberRecent(const QString& path);
    void FillRecentMenu();
    struct Loading;
    void FinishOpening(Loading& loading);
    // A progress bar for a file being read (`bytes` so far of its size), with
    // Cancel; it shows after half a second.
    QProgressDialog* ReadingProgress(const QString& objectName, const QString& label, const std::string& name, std::function<void()> cancel,
        std::function<std::int64_t()> bytes);
    struct GraphReading;
    // The two lines under exported charts: the population and the summary.
    QString ExportCaption() const;
    // A network in the making and a graph file being read told to stop
    // (when the window goes).
    void StopNetworkWork();
    // A data file being read told to stop (when the window goes).
    void StopOpening();
    // A graph file being read is cancelled, and whatever it read is dropped.
    void CancelGraphReading();
    QString AskForFile(const QString& title, const QString& suggested, const QString& filter, bool saving);
    QString WriteFile(const QString& path, std::string_view bytes);
    void ShowFileError(const QString& path, const std::exception& error);
    void ShowWriteError(const QString& message);
    void DrawCharts(QPainter& painter) const;
    QImage ChartsImage(qreal scale) const;

    void AskForClass();
    void ContinueClass();

    // What the window holds: its model, controls, charts and the work
    // going on beside it (ExplorerWindowState.h, for the window's own files).
    struct State;
    std::unique_ptr<State> d;
};

}
