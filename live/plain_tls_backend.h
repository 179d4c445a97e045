// The live server speaks plain HTTP, yet the toolkit's HTTP server and every
// WebSocket it opens make a TLS configuration, and the first one loads the
// toolkit's TLS back ends, the OpenSSL one among them, which starts OpenSSL
// (some megabytes that stay for the night). Registering a back end that
// offers no TLS at all before that keeps the toolkit from looking for its
// own: nothing in the program uses the toolkit's TLS (the league's broker and
// the FTP client bring their own).
#pragma once

namespace quen {

// Registers the plain back end once, before any of the toolkit's TLS is
// touched in this process; later calls do nothing.
void UsePlainTlsBackend();

} // namespace quen
