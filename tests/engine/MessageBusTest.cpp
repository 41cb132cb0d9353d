/*
 * Tests in which order the message bus calls its listeners, and how a broadcast copes with
 * listeners that come, go or broadcast again while it runs. Each Spy adds its name to a shared log
 * before it runs its action, so the log shows the exact call order, nested calls included. The
 * fixture owns the bus, the log and the spies; a test adds spies, sends a message and compares the
 * log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/MessageBus.h"

namespace {

// A listener whose callback runs a test-given action and logs its name.
struct Spy {
    std::string name;
    std::vector<std::string>* log;
    std::function<void(Message&)> action;

    // The bus hands back the listener as an untyped pointer, which must be the Spy that was
    // subscribed.
    static void Callback(void* self, Message& message) {
        auto* spy = static_cast<Spy*>(self);
        spy->log->push_back(spy->name);
        if (spy->action) spy->action(message);
    }
    // The added "!" shows in the log which of the two callbacks ran.
    static void OtherCallback(void* self, Message&) {
        auto* spy = static_cast<Spy*>(self);
        spy->log->push_back(spy->name + "!");
    }
};

class MessageBusTest : public ::testing::Test {
protected:
    Spy& Add(const std::string& name, std::function<void(Message&)> action = {}) {
        // Each spy has its own allocation, so the address given to the bus and the returned
        // reference stay valid when the vector grows.
        spies.push_back(std::make_unique<Spy>(Spy{name, &log, std::move(action)}));
        bus.Subscribe(spies.back().get(), &Spy::Callback);
        return *spies.back();
    }
    void Send() {
        auto m = MakeMessage<MsgQuit>();
        bus.Broadcast(m);
    }

    MessageBus bus;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Spy>> spies;
};

TEST_F(MessageBusTest, DeliversInSubscriptionOrder) {
    Add("a");
    Add("b");
    Add("c");
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MessageBusTest, SecondSubscribeKeepsTheFirstCallback) {
    Spy& a = Add("a");
    // A refused second subscription returns the end iterator and leaves one entry.
    EXPECT_EQ(bus.Subscribe(&a, &Spy::OtherCallback), bus.Listeners().End());
    EXPECT_EQ(bus.ListenerCount(), 1u);
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(MessageBusTest, ListenerUnsubscribingItselfDoesNotStopTheWalk) {
    Spy* a = nullptr;
    // The action captures the pointer by reference and reads it only when a message arrives, after
    // Add has set it.
    a = &Add("a", [&](Message&) { bus.Unsubscribe(a); });
    Add("b");
    Send();
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(MessageBusTest, ListenerRemovedBeforeItsTurnIsNotCalled) {
    Spy* b = nullptr;
    Add("a", [&](Message&) { bus.Unsubscribe(b); });
    b = &Add("b");
    Add("c");
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST_F(MessageBusTest, RemovingItselfAndItsSuccessorNeverCallsARemovedListener) {
    Spy* a = nullptr;
    Spy* b = nullptr;
    // Skipping only the removed listener itself is not enough here: the next one in line is gone
    // too, so the walk has to go on at "c".
    a = &Add("a", [&](Message&) {
        bus.Unsubscribe(a);
        bus.Unsubscribe(b);
    });
    b = &Add("b");
    Add("c");
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST_F(MessageBusTest, ListenerSubscribedDuringBroadcastGetsThatMessageLast) {
    Spy late{"late", &log, {}};
    Add("a", [&](Message&) { bus.Subscribe(&late, &Spy::Callback); });
    Add("b");
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "late"}));
}

TEST_F(MessageBusTest, NestedBroadcastCompletesBeforeTheOuterWalkGoesOn) {
    bool nested = false;
    Add("a", [&](Message&) {
        // The flag stops endless recursion. The outer "a" logs, the inner walk logs "a" and "b",
        // and then the outer walk reaches "b".
        if (nested) return;
        nested = true;
        Send();
    });
    Add("b");
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b", "b"}));
}

TEST_F(MessageBusTest, NestedWalkRemovingTheOuterCurrentListenerIsSafe) {
    Spy* b = nullptr;
    bool nested = false;
    Add("a");
    b = &Add("b", [&](Message&) {
        if (nested) return;
        nested = true;
        Send();
    });
    // The inner walk's "c" removes "b" while the outer walk still stands on it; the outer walk
    // must then find its way to "c". That second call unsubscribes "b" again, which has no effect.
    Add("c", [&](Message&) {
        if (nested) bus.Unsubscribe(b);
    });
    Send();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "c", "c"}));
}

TEST_F(MessageBusTest, LaterListenerAnswerWins) {
    // The answer travels in the message record itself, so the later listener overwrites the
    // earlier value.
    Add("a", [](Message& m) { As<MsgGetSfxVolume>(m).value = 1.0f; });
    Add("b", [](Message& m) { As<MsgGetSfxVolume>(m).value = 2.0f; });
    auto query = MakeMessage<MsgGetSfxVolume>();
    bus.Broadcast(query);
    EXPECT_EQ(query.value, 2.0f);
}

TEST_F(MessageBusTest, EmptyBusAndUnknownListenerAreHarmless) {
    Send();
    int stranger = 0;
    bus.Unsubscribe(&stranger);
    EXPECT_EQ(bus.ListenerCount(), 0u);
    EXPECT_TRUE(log.empty());
}

}  // namespace
