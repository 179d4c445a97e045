// A spectator of the test broker: a libmosquitto client on its own thread
// that subscribes (again after each reconnect) and keeps every message.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace quen::test {

struct Received {
    std::string topic, payload;
    bool retained = false;
};

class TestSubscriber {
public:
    // A session the broker keeps (clean_session off) with a QoS 1 subscription.
    TestSubscriber(int port, std::string filter, std::string clientId);
    ~TestSubscriber();
    TestSubscriber(const TestSubscriber&) = delete;
    TestSubscriber& operator=(const TestSubscriber&) = delete;

    std::vector<Received> All() const;
    std::vector<std::string> Payloads(const std::string& topic) const;
    // The laps of topic, repeats dropped by their "id": id -> payload.
    std::map<std::string, std::string> LapsById(const std::string& topic) const;
    // Subscribed on the connection open now (a broker restarted: not yet).
    bool Subscribed() const;

private:
    static void OnConnect(mosquitto*, void*, int);
    static void OnDisconnect(mosquitto*, void*, int);
    static void OnSubscribe(mosquitto*, void*, int, int, const int*);
    static void OnMessage(mosquitto*, void*, const mosquitto_message*);
    std::string filter_;
    mosquitto* mosq_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Received> received_;
    bool subscribed_ = false;
};

// Waits until done() holds or the time is up; done()'s last answer.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

} // namespace quen::test
