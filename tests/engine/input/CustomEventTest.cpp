/*
 * Covers custom events: the order of their listeners, the data they carry, and what happens when
 * listeners add, remove or dispatch from inside a dispatch. Listeners write to the fixture's
 * record and the tests compare its order. A removal takes effect at once, even in an outer
 * dispatch under way, while an added listener waits for the next dispatch of its event.
 */
#include <functional>
#include <utility>

#include "InputTestFixture.h"

namespace engine {
namespace {

TEST_F(InputTest, CustomListenersOfNodesGoFrontToBackThenThoseByName) {
    Node* back = addNode(scene_.get(), "back", -1);
    Node* front = addNode(scene_.get(), "front", 1);
    // Registered first yet called last: listeners tied to nodes come before those tied only to the
    // name, and a higher z comes before a lower one.
    listenCustom("dlg/ok", "byName");
    listenCustom("dlg/ok", "back", back);
    listenCustom("dlg/ok", "front", front);
    listenCustom("dlg/cancel", "other");
    dispatcher()->dispatchCustomEvent("dlg/ok");
    EXPECT_EQ(receivedBy("custom"), "front back byName");
}

TEST_F(InputTest, CustomEventCarriesItsNameAndUserData) {
    int payload = 42;
    std::string name;
    void* data = nullptr;
    dispatcher()->addCustomEventListener("score", [&](EventCustom* event) {
        name = event->getEventName();
        data = event->getUserData();
    });
    dispatcher()->dispatchCustomEvent("score", &payload);
    EXPECT_EQ(name, "score");
    // The pointer itself is passed on, so the payload has to live until the dispatch returns.
    // Without a payload the listener sees null.
    EXPECT_EQ(data, &payload);
    dispatcher()->dispatchCustomEvent("score");
    EXPECT_EQ(data, nullptr);
}

// The answer to a prompt runs once even when the prompt was opened twice: the first listener removes
// every listener of its event.
TEST_F(InputTest, FirstListenerRemovingEveryListenerOfTheNameStopsTheSecond) {
    struct Case {
        const char* name;
        bool tiedToNodes;
        std::function<void()> remove;
    };
    const Case cases[] = {
        {"by name, fixed", false, [] { dispatcher()->removeCustomEventListeners("new_mold/ok"); }},
        {"by name, tied to nodes", true, [] { dispatcher()->removeCustomEventListeners("new_mold/ok"); }},
        {"all", false, [] { dispatcher()->removeAllEventListeners(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts the director so that a case begins without the previous one's listeners. The
        // record is not part of that and is cleared separately.
        SetUp();
        calls_.clear();
        Node* first = c.tiedToNodes ? addNode(scene_.get(), "first", 1) : nullptr;
        Node* second = c.tiedToNodes ? addNode(scene_.get(), "second") : nullptr;
        // Two equal listeners are added; with null nodes both are registered by name alone.
        // Whichever runs first removes the other before its turn, so "answer" appears once.
        for (Node* node : {first, second}) {
            dispatcher()->addCustomEventListener(
                "new_mold/ok",
                [this, &c](EventCustom*) {
                    record("answer", "custom");
                    c.remove();
                },
                node);
        }
        listenCustom("new_mold/cancel", "cancel");
        dispatcher()->dispatchCustomEvent("new_mold/ok");
        // The repeat finds no listener left. The cancel event below still reaches its own
        // listener, except where all listeners were removed.
        dispatcher()->dispatchCustomEvent("new_mold/ok");
        dispatcher()->dispatchCustomEvent("new_mold/cancel");
        EXPECT_EQ(receivedBy("custom"), std::string(c.name) == "all" ? "answer" : "answer cancel");
    }
}

TEST_F(InputTest, NestedDispatchRunsInsideTheOuterListener) {
    Node* button = addNode(scene_.get(), "button", 1);
    auto* touchListener = listenOn(button, "button", true, true);
    touchListener->onTouchBegan = [this](Touch*, Event*) {
        record("touch", "before");
        dispatcher()->dispatchCustomEvent("dlg/ok");
        record("touch", "after");
        return true;
    };
    dispatcher()->addCustomEventListener("dlg/ok", [this](EventCustom*) {
        record("outer", "before");
        int depth = 2;
        dispatcher()->dispatchCustomEvent("story/end", &depth);
        record("outer", "after");
    });
    // Registered after the outer listener, so it is still waiting when the nested event removes
    // it. The held references keep the object valid for that removal, and "late" must not show up
    // in the record.
    RefPtr<EventListenerCustom> late = listenCustom("dlg/ok", "late");
    dispatcher()->addCustomEventListener("story/end", [this, late](EventCustom* event) {
        record("inner", std::to_string(*static_cast<int*>(event->getUserData())));
        dispatcher()->removeEventListener(late.get());  // the outer dispatch is still under way
    });
    touch(TouchPhase::Began);
    std::vector<std::pair<std::string, std::string>> expected = {
        {"touch", "before"}, {"outer", "before"}, {"inner", "2"}, {"outer", "after"}, {"touch", "after"}};
    EXPECT_EQ(calls_, expected);
    // Ends the claimed touch so that none is left open.
    touch(TouchPhase::Ended);
}

TEST_F(InputTest, CustomListenerAddedDuringADispatchJoinsOnlyLaterDispatches) {
    bool added = false;
    dispatcher()->addCustomEventListener("tick", [this, &added](EventCustom*) {
        record("adder", "custom");
        // Adds on the first call only; otherwise each tick would bring another listener.
        if (std::exchange(added, true)) return;
        listenCustom("tick", "added");
        listenCustom("tock", "addedForNested");
        // This dispatch starts after its listener was added, so that listener is called, while the
        // one added for the running "tick" is not.
        dispatcher()->dispatchCustomEvent("tock");
    });
    dispatcher()->dispatchCustomEvent("tick");
    EXPECT_EQ(receivedBy("custom"), "adder addedForNested");
    calls_.clear();
    dispatcher()->dispatchCustomEvent("tick");
    EXPECT_EQ(receivedBy("custom"), "adder added");
}

TEST_F(InputTest, CustomListenerRemovingAndReplacingItselfKeepsItsCallableAlive) {
    auto text = std::make_shared<std::string>("once");
    EventListenerCustom* self = nullptr;
    // self is captured by reference because it is assigned only after this call returns.
    self = dispatcher()->addCustomEventListener("go", [this, text, &self](EventCustom*) {
        dispatcher()->removeEventListener(self);
        self->setCallback(nullptr);  // destroys this very closure, were it not a copy
        record(*text, "custom");
    });
    // The closure is now the sole owner of the text, so reading it after the callback was cleared
    // works only if the dispatcher runs a copy.
    text.reset();
    dispatcher()->dispatchCustomEvent("go");
    dispatcher()->dispatchCustomEvent("go");
    EXPECT_EQ(receivedBy("custom"), "once");
}

}  // namespace
}  // namespace engine
