/*
 * Collects the messages a broker delivers for one topic filter, so that a test can look at them
 * afterwards. libmosquitto's network thread runs the static callbacks, which find their object
 * through the user pointer, while the test's thread calls the reading methods. mutex_ guards the
 * two things both sides touch, received_ and subscribed_. The constructor sets the callbacks
 * before it connects and then waits for the subscription to be acknowledged.
 */
#include "test_subscriber.h"

#include <mosquitto.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <thread>

namespace quen::test {

TestSubscriber::TestSubscriber(int port, std::string filter, std::string clientId) : filter_(std::move(filter))
{
    mosquitto_lib_init();
    mosq_ = mosquitto_new(clientId.c_str(), false, this);
    mosquitto_connect_callback_set(mosq_, &TestSubscriber::OnConnect);
    mosquitto_message_callback_set(mosq_, &TestSubscriber::OnMessage);
    mosquitto_disconnect_callback_set(mosq_, &TestSubscriber::OnDisconnect);
    mosquitto_subscribe_callback_set(mosq_, &TestSubscriber::OnSubscribe);
    // Reconnects after a constant 1 second, without growing delays, so a restarted broker is found
    // again quickly.
    mosquitto_reconnect_delay_set(mosq_, 1, 1, false);
    if (mosquitto_connect(mosq_, "127.0.0.1", port, 10) != MOSQ_ERR_SUCCESS)
        throw std::runtime_error("subscriber cannot connect");
    mosquitto_loop_start(mosq_);
    // The answer is not checked: without an acknowledgement in 5 seconds the object still exists,
    // and Subscribed() tells the difference.
    WaitUntil([this] { return Subscribed(); }, std::chrono::seconds(5));
}

TestSubscriber::~TestSubscriber()
{
    // The disconnect makes the network thread's loop end, so the stop below can join it without
    // force; only then may the client that the thread uses be destroyed.
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, false);
    mosquitto_destroy(mosq_);
}

// Subscribing here and not in the constructor repeats the subscription on every new connection. A
// nonzero rc means the broker refused.
void TestSubscriber::OnConnect(mosquitto* m, void* self, int rc)
{
    auto& me = *static_cast<TestSubscriber*>(self);
    if (rc != 0)
        return;
    mosquitto_subscribe(m, nullptr, me.filter_.c_str(), 1);
}

void TestSubscriber::OnSubscribe(mosquitto*, void* self, int, int, const int*)
{
    auto& me = *static_cast<TestSubscriber*>(self);
    std::lock_guard lock(me.mutex_);
    me.subscribed_ = true;
}

void TestSubscriber::OnDisconnect(mosquitto*, void* self, int)
{
    auto& me = *static_cast<TestSubscriber*>(self);
    std::lock_guard lock(me.mutex_);
    me.subscribed_ = false;
}

void TestSubscriber::OnMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    auto& me = *static_cast<TestSubscriber*>(self);
    std::lock_guard lock(me.mutex_);
    // The library frees the message after the callback, and the payload has no terminating zero,
    // so the bytes are copied by their length.
    me.received_.push_back(
        {message->topic,
         std::string(static_cast<const char*>(message->payload), static_cast<std::size_t>(message->payloadlen)),
         message->retain});
}

bool TestSubscriber::Subscribed() const
{
    std::lock_guard lock(mutex_);
    return subscribed_;
}

// Returns a copy, so the caller can walk through it while new messages arrive.
std::vector<Received> TestSubscriber::All() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> TestSubscriber::Payloads(const std::string& topic) const
{
    std::vector<std::string> out;
    for (const Received& r : All())
        if (r.topic == topic)
            out.push_back(r.payload);
    return out;
}

std::map<std::string, std::string> TestSubscriber::LapsById(const std::string& topic) const
{
    std::map<std::string, std::string> laps;
    for (const std::string& payload : Payloads(topic)) {
        // With exceptions off, a payload that is not JSON gives a discarded value, which is no
        // object and is skipped. An "id" must be a string, or get throws. emplace keeps the first
        // payload of a repeated id.
        const auto json = nlohmann::json::parse(payload, nullptr, false);
        if (json.is_object() && json.contains("id"))
            laps.emplace(json["id"].get<std::string>(), payload);
    }
    return laps;
}

// The condition runs on the caller's thread, at least once even with a limit of zero. It is asked
// once more after the time is up, so a change during the last sleep still counts.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace quen::test
