// The league's MQTT module: the MQTT client library's functions.
#include "league/mqtt_module/mosquitto_functions.h"

namespace {

// The entries are positional and must follow the order of MosquittoFunctions. Swapping two with
// the same signature, such as loop_read and loop_write, would still compile and call the wrong
// function.
const quen::MosquittoFunctions kFunctions{
    sizeof(quen::MosquittoFunctions),
    &mosquitto_lib_init,
    &mosquitto_new,
    &mosquitto_destroy,
    &mosquitto_int_option,
    &mosquitto_connect_callback_set,
    &mosquitto_disconnect_callback_set,
    &mosquitto_publish_callback_set,
    &mosquitto_log_callback_set,
    &mosquitto_will_set,
    &mosquitto_username_pw_set,
    &mosquitto_tls_set,
    &mosquitto_tls_opts_set,
    &mosquitto_tls_insecure_set,
    &mosquitto_connect_async,
    &mosquitto_disconnect,
    &mosquitto_socket,
    &mosquitto_want_write,
    &mosquitto_loop,
    &mosquitto_loop_read,
    &mosquitto_loop_write,
    &mosquitto_loop_misc,
    &mosquitto_publish,
    &mosquitto_strerror,
    &mosquitto_connack_string,
};

} // namespace

// The name must equal kMosquittoFactory; extern "C" keeps it unmangled. The table belongs to the
// module, so the pointer is valid only while that stays loaded.
extern "C" __attribute__((visibility("default"))) const void* quen_mosquitto_functions() { return &kFunctions; }
