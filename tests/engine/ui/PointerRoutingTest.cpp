// Pointer routing from queued input events to UI handlers: which target gets an event,
// when a click counts, drag deltas, and several pointers at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/camera/CameraLook.h"
#include "engine/objects/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/controls/Joystick.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using test::MakeRect;
using test::MakeTarget;

// Records every pointer message it gets, tagged with its object's name.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The log belongs to the fixture and is shared by its recorders, which puts messages to
    // different objects in one sequence.
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    Vector2 dragSum;
    int drags = 0;
    /// Run once by the next press, after it is noted.
    std::function<void()> onNextDown;

    void OnPointerDown(PointerEventData&) override {
        Note("down");
        // The callback is moved out and the member emptied before it runs, so it fires for one
        // press only, and the local copy stays valid whatever it does to this object.
        if (auto run = std::exchange(onNextDown, nullptr)) run();
    }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& e) override {
        // Summed over the whole drag, so a test can compare the total with the distance from press
        // to release.
        dragSum += e.delta;
        ++drags;
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }

private:
    void Note(const char* what) { log_->push_back(gameObject().name + "." + what); }
    std::vector<std::string>* log_;
};

// The game's look area in miniature: shared flags written from pointer messages.
struct LookState {
    // Static, so CameraLook can be given plain pointers to these flags. They outlive a single
    // test, which is why the fixture's SetUp resets them.
    static inline bool isLooking = false;
    static inline Vector2 lookDelta;
};

class TestLookArea : public Component,
                     public IPointerDownHandler,
                     public IDragHandler,
                     public IPointerUpHandler {
public:
    void OnPointerDown(PointerEventData&) override { LookState::isLooking = true; }
    void OnDrag(PointerEventData& e) override {
        // Assigned, not added: with several drag messages before a reader consumes the value, the
        // last delta is the one that remains.
        if (LookState::isLooking) LookState::lookDelta = e.delta;
    }
    void OnPointerUp(PointerEventData&) override {
        LookState::isLooking = false;
        // Clearing the delta along with the flag keeps a leftover movement from turning the camera
        // after the finger has lifted.
        LookState::lookDelta = Vector2::zero;
    }
};

class PointerRouting : public test::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        LookState::isLooking = false;
        LookState::lookDelta = Vector2::zero;
    }
    Recorder* Target(const char* name, Transform* parent, Vector2 center, Vector2 size) {
        // The image from MakeTarget is what the pointer hits; the recorder on the same object
        // hears the messages.
        return MakeTarget(name, parent, center, size)->gameObject().AddComponent<Recorder>(&log);
    }
    Transform* root() { return &canvas->transform(); }

    Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

struct TopmostCase {
    const char* name;
    // Compared with the entire log, so a stray message to a covered widget fails the case as
    // surely as a missing one.
    std::vector<std::string> expected;
    // A plain function pointer, so the table's lambdas capture nothing and reach the canvas and
    // log through the fixture they are passed.
    void (*build)(PointerRouting&);
};

// Each layout places its widgets so that the competing ones all cover (500, 500), the point that
// is tapped.
const TopmostCase kTopmostCases[] = {
    {"LaterSiblingOnTop",
     {"B.down", "B.up", "B.click"},
     [](PointerRouting& t) {
         t.Target("A", t.root(), {500, 500}, {200, 200});
         // A spans x 400 to 600 and B 450 to 650, so x = 500 lies inside both and sibling order
         // decides.
         t.Target("B", t.root(), {550, 500}, {200, 200});
     }},
    {"ChildOverParent",
     {"Child.down", "Child.up", "Child.click"},
     [](PointerRouting& t) {
         Recorder* parent = t.Target("Parent", t.root(), {500, 500}, {400, 400});
         // Child positions count from the parent's lower-left corner: the parent starts at 500 -
         // 200 = 300, so 300 + 200 puts the child's centre on the tapped point.
         t.Target("Child", &parent->transform(), {200, 200}, {100, 100});
     }},
    {"LaterSiblingCoversEarlierSiblingsChild",
     {"Cover.down", "Cover.up", "Cover.click"},
     [](PointerRouting& t) {
         Recorder* a = t.Target("A", t.root(), {500, 500}, {100, 100});
         t.Target("AChild", &a->transform(), {50, 50}, {50, 50});
         // Cover follows A among the root's children, so it lies above A's whole subtree, even
         // though AChild is nested deeper.
         t.Target("Cover", t.root(), {500, 500}, {300, 300});
     }},
    {"InactiveTopIsSkipped",
     {"A.down", "A.up", "A.click"},
     [](PointerRouting& t) {
         t.Target("A", t.root(), {500, 500}, {200, 200});
         t.Target("B", t.root(), {500, 500}, {200, 200})->gameObject().SetActive(false);
     }},
    {"NonRaycastTargetLetsThrough",
     {"A.down", "A.up", "A.click"},
     [](PointerRouting& t) {
         t.Target("A", t.root(), {500, 500}, {200, 200});
         t.Target("B", t.root(), {500, 500}, {200, 200})->GetComponent<Image>()->raycastTarget =
             false;
     }},
    {"GroupNotBlockingRaycastsLetsThrough",
     {"A.down", "A.up", "A.click"},
     [](PointerRouting& t) {
         t.Target("A", t.root(), {500, 500}, {200, 200});
         Recorder* b = t.Target("B", t.root(), {500, 500}, {200, 200});
         b->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
     }},
    {"HigherSortingCanvasWins",
     {"Top.down", "Top.up", "Top.click"},
     [](PointerRouting& t) {
         t.canvas->sortingOrder = 5;
         // Low is created after the fixture's canvas, so creation order alone could favour it; the
         // sorting order of 5 has to decide.
         Canvas* low = t.MakeCanvas("Low");
         t.Target("Top", t.root(), {500, 500}, {200, 200});
         t.Target("Bottom", &low->transform(), {500, 500}, {200, 200});
     }},
    {"EventBubblesToParentHandler",
     {"Parent.down", "Parent.up", "Parent.click"},
     [](PointerRouting& t) {
         Recorder* parent = t.Target("Parent", t.root(), {500, 500}, {400, 400});
         // The child has an image but no handler. It is hit first, and the event then climbs to
         // the nearest object that listens.
         MakeTarget("PlainChild", &parent->transform(), {200, 200}, {100, 100});
     }},
};

class TopmostTarget : public PointerRouting, public ::testing::WithParamInterface<TopmostCase> {};

TEST_P(TopmostTarget, GetsTheWholeTap) {
    GetParam().build(*this);
    // Press and release at a single point, so the same target should hear down, up and click.
    Gesture(0, {{500, 500}});
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Overlaps, TopmostTarget, ::testing::ValuesIn(kTopmostCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The hit test keeps what it found between events: a change to the UI between two taps on the
// same point must still move the second tap to the new topmost target, whether the change
// came in a frame between the taps or from the first tap's own handler, in the same frame.
struct ChangeCase {
    const char* name;
    const char* first;   // the target of the tap before the change
    const char* second;  // and after it
    void (*build)(PointerRouting&);
    void (*change)(PointerRouting&);
    // The target after a change made by the first tap's own handler, when not `second`.
    const char* secondWithinTheFrame = nullptr;
};

// Active or not.
GameObject* Named(const char* name) {
    // Stays null when no object has the name, and the callers dereference the result at once, so
    // they may only ask for names their case has built. With duplicates, the last one visited
    // wins.
    GameObject* found = nullptr;
    SceneManager::ForEachLoadedObject([&](GameObject& go) {
        if (go.name == name) found = &go;
    });
    return found;
}
Canvas* CanvasNamed(const char* name) {
    return Named(name)->GetComponent<Canvas>();
}
void TwoOverlapping(PointerRouting& t) {
    t.Target("A", t.root(), {500, 500}, {200, 200});
    // Created second, so B is the later sibling and takes the tap until a case changes something.
    t.Target("B", t.root(), {500, 500}, {200, 200});
}
void TwoCanvases(PointerRouting& t) {
    // Raises the fixture's canvas, which holds B, above Low, which holds A. B therefore wins
    // first, by canvas order rather than sibling order.
    t.canvas->sortingOrder = 5;
    t.Target("A", &t.MakeCanvas("Low")->transform(), {500, 500}, {200, 200});
    t.Target("B", t.root(), {500, 500}, {200, 200});
}

// Each row runs twice, once with the change made between frames and once from inside the first
// press. Where no separate expectation is given, the change must count immediately in both.
const ChangeCase kChangeCases[] = {
    {"SiblingOrderChanged", "B", "A", TwoOverlapping,
     [](PointerRouting&) { Named("B")->transform().SetAsFirstSibling(); }},
    {"TopHidden", "B", "A", TwoOverlapping,
     [](PointerRouting&) { Named("B")->SetActive(false); }},
    {"TopShownAgain", "A", "B",
     [](PointerRouting& t) {
         TwoOverlapping(t);
         // B starts hidden, so the first tap reaches A and showing B again must take the second
         // one away from it.
         Named("B")->SetActive(false);
     },
     [](PointerRouting&) { Named("B")->SetActive(true); }},
    {"TopGraphicDisabled", "B", "A", TwoOverlapping,
     [](PointerRouting&) { Named("B")->GetComponent<Image>()->SetEnabled(false); }},
    {"TopNoLongerATarget", "B", "A", TwoOverlapping,
     [](PointerRouting&) { Named("B")->GetComponent<Image>()->raycastTarget = false; }},
    {"TopGraphicDestroyed", "B", "A", TwoOverlapping,
     [](PointerRouting&) { Object::Destroy(Named("B")->GetComponent<Image>()); }},
    {"GraphicReplacedByAGroupThatLetsThrough", "B", "A", TwoOverlapping,
     [](PointerRouting&) {
         GameObject* b = Named("B");
         // Unlike destroying the whole object, destroying just the image is expected to uncover A
         // within the same frame.
         Object::Destroy(b->GetComponent<Image>());
         b->AddComponent<CanvasGroup>()->blocksRaycasts = false;
     }},
    {"GroupAddedThatLetsThrough", "B", "A", TwoOverlapping,
     [](PointerRouting&) {
         Named("B")->AddComponent<CanvasGroup>()->blocksRaycasts = false;
     }},
    {"GroupStopsBlocking", "B", "A",
     [](PointerRouting& t) {
         TwoOverlapping(t);
         // Added with its defaults before the first tap, which B still receives; the later change
         // therefore touches only the flag, not the set of components.
         Named("B")->AddComponent<CanvasGroup>();
     },
     [](PointerRouting&) { Named("B")->GetComponent<CanvasGroup>()->blocksRaycasts = false; }},
    {"NewWidgetOnTop", "B", "C", TwoOverlapping,
     [](PointerRouting& t) { t.Target("C", t.root(), {500, 500}, {100, 100}); }},
    {"TopMovedAway", "B", "A", TwoOverlapping,
     [](PointerRouting&) {
         // Moves B's span from x 400 to 600 over to 1400 to 1600, which leaves A alone under the
         // point.
         static_cast<RectTransform&>(Named("B")->transform()).SetAnchoredPosition({1500, 500});
     }},
    {"WidgetMovedUnderThePointer", "A", "C",
     [](PointerRouting& t) {
         t.Target("A", t.root(), {500, 500}, {200, 200});
         t.Target("C", t.root(), {1500, 500}, {200, 200});
     },
     [](PointerRouting&) {
         // C was built after A, so once moved onto the point it is the topmost of the two.
         static_cast<RectTransform&>(Named("C")->transform()).SetAnchoredPosition({500, 500});
     }},
    {"TopDestroyed", "B", "A", TwoOverlapping,
     [](PointerRouting&) { Object::Destroy(Named("B")); },
     "B"},  // gone only at the end of the frame
    {"LowerCanvasRaisedAbove", "B", "A", TwoCanvases,
     [](PointerRouting&) { CanvasNamed("Low")->sortingOrder = 10; }},
    {"UpperCanvasDisabled", "B", "A", TwoCanvases,
     [](PointerRouting& t) { t.canvas->SetEnabled(false); }},
    {"MovedToTheBackOfTheLowerCanvas", "B", "A", TwoCanvases,
     [](PointerRouting&) {
         Transform& b = Named("B")->transform();
         // The parent must change first, because SetAsFirstSibling orders B among the children of
         // its current parent. B then lies behind A in Low, and the upper canvas has nothing left
         // at the point.
         b.SetParent(&Named("Low")->transform(), false);
         b.SetAsFirstSibling();
     }},
};

class TopmostAfterAChange : public PointerRouting,
                            public ::testing::WithParamInterface<std::tuple<ChangeCase, bool>> {
public:
    // Reduces the log to who was pressed, in order: "B.down" becomes "B", while ups and clicks are
    // dropped, so the comparison does not depend on how a changed target ends its tap.
    std::vector<std::string> Downs() const {
        std::vector<std::string> downs;
        for (const std::string& entry : log) {
            // The size test comes first because size() - 5 is unsigned and would wrap round for a
            // short entry such as "A.up".
            if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, ".down") == 0) {
                downs.push_back(entry.substr(0, entry.size() - 5));
            }
        }
        return downs;
    }
};

TEST_P(TopmostAfterAChange, TheNextTapFindsTheNewTopmostTarget) {
    const auto& [c, withinTheFrame] = GetParam();
    c.build(*this);
    // One frame passes before the first tap, so the widgets built above are already in place when
    // it is routed.
    world.Step();
    const Vector2 point{500, 500};
    if (withinTheFrame) {
        // The change runs inside the first target's own press handler, while the second tap is
        // already waiting in the same frame's queue.
        Named(c.first)->GetComponent<Recorder>()->onNextDown = [this, &c] { c.change(*this); };
        Input::QueuePointerDown(0, point);
        Input::QueuePointerUp(0, point);
        // A second pointer id makes this a separate tap, unrelated to pointer 0's press.
        Input::QueuePointerDown(1, point);
        Input::QueuePointerUp(1, point);
        world.Step();
    } else {
        Gesture(0, {point});
        c.change(*this);
        // Gives the change a frame with no pointer event of its own before the next tap arrives.
        world.Step();
        Gesture(0, {point});
    }
    // Only a case that sets secondWithinTheFrame differs here: a destroyed object lasts until the
    // end of the frame, so TopDestroyed expects B twice.
    const char* second =
        withinTheFrame && c.secondWithinTheFrame ? c.secondWithinTheFrame : c.second;
    EXPECT_EQ(Downs(), (std::vector<std::string>{c.first, second}));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TopmostAfterAChange,
    ::testing::Combine(::testing::ValuesIn(kChangeCases), ::testing::Bool()), [](const auto& p) {
        // Test names must be unique within the suite, so the mode is appended, as in
        // TopHidden_WithinTheFrame.
        return std::string(std::get<0>(p.param).name) +
               (std::get<1>(p.param) ? "_WithinTheFrame" : "_BetweenFrames");
    });

// Moves another widget when pressed, before the frame's next pointer event is routed.
class MovesOnPress : public Component, public IPointerDownHandler {
public:
    // Not owned; it has to be set before the first press, as the handler uses it unchecked.
    RectTransform* widget = nullptr;
    Vector2 to;
    void OnPointerDown(PointerEventData&) override { widget->SetAnchoredPosition(to); }
};

TEST_F(PointerRouting, AWidgetMovedByAnEarlierEventOfTheFrameIsHitWhereItNowIs) {
    Recorder* b = Target("B", root(), {1500, 500}, {200, 200});
    auto* mover =
        MakeTarget("A", root(), {300, 300}, {200, 200})->gameObject().AddComponent<MovesOnPress>();
    // The cast relies on UI objects having a RectTransform as their transform.
    mover->widget = static_cast<RectTransform*>(&b->transform());
    mover->to = {900, 800};
    world.Step(3);  // frames with no pointer event in between
    // This press moves B from (1500, 500) to (900, 800), and pointer 1's press at the new place is
    // routed afterwards in the same step. With positions remembered from before the move, it would
    // land on nothing.
    Input::QueuePointerDown(0, {300, 300});
    Input::QueuePointerDown(1, {900, 800});
    Input::QueuePointerUp(1, {900, 800});
    world.Step();
    Input::QueuePointerUp(0, {300, 300});
    world.Step();
    // A has no recorder, so pointer 0's messages leave no trace and only pointer 1's tap on B is
    // logged.
    EXPECT_EQ(log, (std::vector<std::string>{"B.down", "B.up", "B.click"}));
}

// A tap lands where the widget is drawn after the layout changed in frames that had no
// pointer event: the screen resized, a scaler set to follow the height instead, or the scaler
// gone (the canvas at one unit a pixel again).
struct LayoutChangeCase {
    const char* name;
    void (*before)();  // a frame or two earlier
    void (*change)(Canvas&);
    // The widget sits at (500, 500) in canvas units: at half scale it is drawn at (250, 250),
    // while at one unit a pixel the two are equal.
    Vector2 drawnAt{250, 250};  // the widget's centre after the change
};

// At half scale the 200-unit widget spans 200 to 300 pixels on both axes, at full scale 400 to
// 600. The spans do not overlap, so a tap aimed with the right scale misses if the old one is
// still in use.
const LayoutChangeCase kLayoutChanges[] = {
    {"ScreenResized", [] {}, [](Canvas&) { Screen::SetSize(960, 540); }},
    {"ScalerChanged", [] { Screen::SetSize(1920, 540); },
     [](Canvas& c) { c.GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f; }},
    {"ScalerDestroyed", [] { Screen::SetSize(960, 540); },
     [](Canvas& c) { Object::Destroy(c.GetComponent<CanvasScaler>()); }, {500, 500}},
    {"ScalerReplaced", [] { Screen::SetSize(1920, 540); },
     [](Canvas& c) {
         // Old and new scaler are swapped in one call with no frame between; the new one's setting
         // must win, giving the half scale of the default drawnAt.
         Object::Destroy(c.GetComponent<CanvasScaler>());
         c.gameObject().AddComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;
     }},
    {"ScalerDisabled", [] { Screen::SetSize(960, 540); },
     [](Canvas& c) { c.GetComponent<CanvasScaler>()->SetEnabled(false); }, {500, 500}},
};

class TapAfterLayoutChange : public PointerRouting,
                             public ::testing::WithParamInterface<LayoutChangeCase> {};

TEST_P(TapAfterLayoutChange, HitsTheWidgetWhereItIsNowDrawn) {
    Target("A", root(), {500, 500}, {200, 200});
    GetParam().before();
    // Lets the starting layout settle, so that the change below is a real change from something
    // already laid out.
    world.Step(2);
    GetParam().change(*canvas);
    // These frames carry no pointer event; the new layout must be picked up without one.
    world.Step(2);
    Gesture(0, {GetParam().drawnAt});
    EXPECT_EQ(log, (std::vector<std::string>{"A.down", "A.up", "A.click"}));
}

INSTANTIATE_TEST_SUITE_P(Layout, TapAfterLayoutChange, ::testing::ValuesIn(kLayoutChanges),
                         [](const auto& p) { return std::string(p.param.name); });

// The game sets a canvas's scaler up just after adding the canvas; the bot aims at widget
// corners in frames with no pointer event, so those frames must still lay the canvas out.
TEST_F(PointerRouting, ACanvasWhoseScalerIsSetAfterItIsEnabledIsLaidOutByTheNextFrame) {
    Screen::SetSize(1920, 540);
    // Settles the new screen size first, leaving the late scaler setting as the only thing still
    // to be applied.
    world.Step();
    GameObject* go = GameObject::CreateWith<RectTransform>("Late");
    auto* scaler = go->AddComponent<CanvasScaler>();
    // The canvas is added while the scaler still has its default setting, and the change comes
    // only afterwards, so a scale worked out at this moment would be out of date.
    go->AddComponent<Canvas>();
    scaler->matchWidthOrHeight = 1.0f;  // follow the height: half the scale
    RectTransform* widget =
        MakeRect("W", &go->transform(),
                 {Vector2::zero, Vector2::zero, {0.5f, 0.5f}, {500, 500}, {200, 200}});
    world.Step();
    Vector3 corners[4];
    widget->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre: 500 units at half
    // scale gives 250.
    EXPECT_FLOAT_EQ((corners[0].x + corners[2].x) * 0.5f, 250.0f);
    EXPECT_FLOAT_EQ((corners[0].y + corners[2].y) * 0.5f, 250.0f);
}

TEST_F(PointerRouting, ClickNeedsDownAndUpOnTheSameTarget) {
    Target("A", root(), {300, 300}, {200, 200});
    Target("B", root(), {800, 300}, {200, 200});

    // A spans x 200 to 400 and B 700 to 900. The press binds the pointer to A, so A also gets the
    // up and the drag's end, while B hears nothing at all.
    Gesture(0, {{300, 300}, {800, 300}});
    EXPECT_EQ(log, (std::vector<std::string>{"A.down", "A.begin", "A.up", "A.end"}))
        << "released over B: A hears the up, nobody clicks";

    log.clear();
    // Leaving A and starting a drag do not cancel the click; what counts is the target under the
    // release. The end of the drag follows the click.
    Gesture(0, {{300, 300}, {800, 300}, {310, 300}});
    EXPECT_EQ(log, (std::vector<std::string>{"A.down", "A.begin", "A.up", "A.click", "A.end"}))
        << "back over A before release";

    log.clear();
    // A press on empty space binds no target, so moving onto A and releasing there sends it
    // nothing.
    Gesture(0, {{50, 50}, {300, 300}});
    EXPECT_TRUE(log.empty()) << "pressed on nothing";
}

TEST_F(PointerRouting, DragDeltasSumToTheMovement) {
    // Covers the full 1920 by 1080, so each position below stays on the same target.
    Recorder* area = Target("Area", root(), {960, 540}, {1920, 1080});
    EventSystem::Instance().pixelDragThreshold = 10.0f;
    // Small steps below the threshold first, several moves in one frame, and the release
    // point differing from the last move.
    Input::QueuePointerDown(3, {100, 100});
    world.Step();
    // About 3.6 pixels from the press, below the threshold of 10, so no drag message is due yet.
    Input::QueuePointerMove(3, {103, 102});
    world.Step();
    EXPECT_EQ(area->drags, 0) << "still under the drag threshold";
    // Now 30 right and 10 down from the press, which crosses the threshold and begins the drag.
    Input::QueuePointerMove(3, {130, 90});
    Input::QueuePointerMove(3, {170, 60});
    world.Step();
    Input::QueuePointerUp(3, {160, 75});
    world.Step();
    // Press to release is 160 - 100 = 60 across and 75 - 100 = -25 up. The sum matches only if the
    // first (3, 2), held back by the threshold, and the last (-10, 15), known only from the
    // release, are both included.
    EXPECT_FLOAT_EQ(area->dragSum.x, 60.0f);
    EXPECT_FLOAT_EQ(area->dragSum.y, -25.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"Area.down", "Area.begin", "Area.up", "Area.click",
                                             "Area.end"}));
}

TEST_F(PointerRouting, NonInteractableButtonIgnoresClicks) {
    Image* image = MakeTarget("Button", root(), {400, 400}, {200, 100});
    auto* button = image->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });

    Gesture(0, {{400, 400}});
    EXPECT_EQ(clicks, 1);

    button->SetInteractable(false);
    Gesture(0, {{400, 400}});
    EXPECT_EQ(clicks, 1);
    // The disabled colour shows in the tint, the same channel the pressed and normal states use.
    EXPECT_EQ(image->tint(), button->colors.disabledColor);

    // The button is made interactable again first, so the group alone can be what blocks the next
    // click.
    button->SetInteractable(true);
    image->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    Gesture(0, {{400, 400}});
    EXPECT_EQ(clicks, 1) << "locked by a canvas group";
}

TEST_F(PointerRouting, ButtonShowsPressedTintWhileHeld) {
    Image* image = MakeTarget("Button", root(), {400, 400}, {200, 100});
    auto* button = image->gameObject().AddComponent<Button>();
    Input::QueuePointerDown(0, {400, 400});
    world.Step();
    EXPECT_TRUE(button->isPressed());
    // Read while the finger is still down; the tint must be back to normal once the release has
    // been processed.
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    Input::QueuePointerUp(0, {400, 400});
    world.Step();
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    EXPECT_EQ(image->color, Color::white) << "the image's own colour is left alone";
}

TEST_F(PointerRouting, JoystickAndLookAreaHeldTogether) {
    // Left half: the stick. Right half: the look area, which turns the player and camera.
    Image* stickArea = MakeTarget("StickArea", root(), {480, 540}, {960, 1080});
    auto* joystick = stickArea->gameObject().AddComponent<Joystick>();
    RectTransform* base = MakeRect("Base", stickArea->rectTransform(),
                                   {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {200, 200}});
    // Only the background is assigned, since this test reads the axes and no handle position.
    joystick->background = base;
    MakeTarget("LookArea", root(), {1440, 540}, {960, 1080})
        ->gameObject()
        .AddComponent<TestLookArea>();

    GameObject* player = world.Create("Player");
    GameObject* cam = world.Create("Camera", &player->transform());
    auto* look = player->AddComponent<CameraLook>();
    // CameraLook gets the addresses of the shared flags, the same ones TestLookArea writes, so
    // neither component needs to know the other.
    look->lookSource = {&LookState::isLooking, &LookState::lookDelta};
    look->pitchTarget = &cam->transform();
    // Degrees turned per pixel: the 40 pixel move below gives 40 * 0.5 = 20 degrees of yaw.
    look->sensitivity = {0.5f, 0.5f};

    Input::QueuePointerDown(0, {300, 300});   // finger 0 on the stick's centre
    Input::QueuePointerDown(1, {1400, 500});  // finger 1 on the look area
    world.Step();
    // Both fingers move within one step, so each move must reach the target its own pointer
    // pressed, and neither may disturb the other.
    Input::QueuePointerMove(0, {400, 300});   // stick full right
    Input::QueuePointerMove(1, {1440, 500});  // look 40 px right
    world.Step();
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 1.0f);
    EXPECT_FLOAT_EQ(joystick->Vertical(), 0.0f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 20.0f, 1e-3f);
    // TestLookArea zeroes the delta only on release, and finger 1 is still down, so this zero has
    // to come from the look reading it.
    EXPECT_EQ(LookState::lookDelta, Vector2::zero) << "the look consumed the delta";

    Input::QueuePointerUp(1, {1440, 500});  // lift the look finger; the stick stays
    // From full right to straight above the centre: (0, 100) over the radius of 100 gives
    // horizontal 0 and vertical 1, even though the other finger lifts in the same step.
    Input::QueuePointerMove(0, {300, 400});
    world.Step();
    EXPECT_FALSE(LookState::isLooking);
    EXPECT_NEAR(joystick->Horizontal(), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(joystick->Vertical(), 1.0f);

    Input::QueuePointerUp(0, {300, 400});
    world.Step();
    EXPECT_EQ(joystick->Direction(), Vector2::zero);
}

}  // namespace
}  // namespace engine
