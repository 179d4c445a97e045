// Spectators of a league broker for the load run, in a process of their own:
//     quen-league-spectators PORT COUNT FILTER
// COUNT MQTT clients on the loopback, each subscribed to FILTER, all served
// by one thread polling their sockets. Prints "connected" once every one has
// its subscription, then on end of input "messages N": what they received.
#include <mosquitto.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<long long> g_messages{0};
std::atomic<int> g_subscribed{0};
std::string g_filter;

void OnConnect(mosquitto* m, void*, int rc)
{
    if (rc == 0)
        mosquitto_subscribe(m, nullptr, g_filter.c_str(), 0);
}
void OnSubscribe(mosquitto*, void*, int, int, const int*) { g_subscribed.fetch_add(1); }
void OnMessage(mosquitto*, void*, const mosquitto_message*) { g_messages.fetch_add(1); }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: quen-league-spectators PORT COUNT FILTER\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    g_filter = argv[3];
    mosquitto_lib_init();
    std::vector<mosquitto*> clients;
    for (int i = 0; i < count; ++i) {
        mosquitto* m = mosquitto_new(("spectator-" + std::to_string(i)).c_str(), true, nullptr);
        mosquitto_connect_callback_set(m, OnConnect);
        mosquitto_subscribe_callback_set(m, OnSubscribe);
        mosquitto_message_callback_set(m, OnMessage);
        if (mosquitto_connect(m, "127.0.0.1", port, 60) != MOSQ_ERR_SUCCESS) {
            std::fprintf(stderr, "spectator %d cannot connect\n", i);
            return 1;
        }
        clients.push_back(m);
    }
    std::atomic<bool> stop{false};
    bool told = false;
    std::thread reader([&] {
        char line[64];
        while (fgets(line, sizeof line, stdin)) {
        }
        stop.store(true);
    });
    std::vector<pollfd> fds(clients.size());
    while (!stop.load()) {
        for (std::size_t i = 0; i < clients.size(); ++i)
            fds[i] = {mosquitto_socket(clients[i]),
                      static_cast<short>(POLLIN | (mosquitto_want_write(clients[i]) ? POLLOUT : 0)), 0};
        ::poll(fds.data(), fds.size(), 100);
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (fds[i].revents & (POLLIN | POLLERR | POLLHUP))
                mosquitto_loop_read(clients[i], 1);
            if (fds[i].revents & POLLOUT)
                mosquitto_loop_write(clients[i], 1);
            mosquitto_loop_misc(clients[i]);
        }
        if (!told && g_subscribed.load() == count) {
            told = true;
            std::printf("connected %d\n", count);
            std::fflush(stdout);
        }
    }
    reader.join();
    std::printf("messages %lld\n", g_messages.load());
    std::fflush(stdout);
    for (mosquitto* m : clients) {
        mosquitto_disconnect(m);
        mosquitto_destroy(m);
    }
    mosquitto_lib_cleanup();
    return 0;
}
