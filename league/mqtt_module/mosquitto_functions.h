// What the league's MQTT module (quen_mosquitto.so) gives: the MQTT client
// library's own functions, so that it (and its TLS library) is mapped only
// on a night the league is on.
#pragma once

#include <cstddef>
#include <mosquitto.h>

namespace quen {

struct MosquittoFunctions {
    std::size_t size; // sizeof(MosquittoFunctions) as the module was built
    decltype(&mosquitto_lib_init) libInit;
    decltype(&mosquitto_new) create;
    decltype(&mosquitto_destroy) destroy;
    decltype(&mosquitto_int_option) intOption;
    decltype(&mosquitto_connect_callback_set) connectCallbackSet;
    decltype(&mosquitto_disconnect_callback_set) disconnectCallbackSet;
    decltype(&mosquitto_publish_callback_set) publishCallbackSet;
    decltype(&mosquitto_log_callback_set) logCallbackSet;
    decltype(&mosquitto_will_set) willSet;
    decltype(&mosquitto_username_pw_set) usernamePwSet;
    decltype(&mosquitto_tls_set) tlsSet;
    decltype(&mosquitto_tls_opts_set) tlsOptsSet;
    decltype(&mosquitto_tls_insecure_set) tlsInsecureSet;
    decltype(&mosquitto_connect_async) connectAsync;
    decltype(&mosquitto_disconnect) disconnect;
    decltype(&mosquitto_socket) socket;
    decltype(&mosquitto_want_write) wantWrite;
    decltype(&mosquitto_loop) loop;
    decltype(&mosquitto_loop_read) loopRead;
    decltype(&mosquitto_loop_write) loopWrite;
    decltype(&mosquitto_loop_misc) loopMisc;
    decltype(&mosquitto_publish) publish;
    decltype(&mosquitto_strerror) strerror;
    decltype(&mosquitto_connack_string) connackString;
};

inline constexpr const char* kMosquittoModule = "quen_mosquitto";
inline constexpr const char* kMosquittoFactory = "quen_mosquitto_functions";

} // namespace quen
