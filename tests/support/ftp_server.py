#!/usr/bin/python3
"""A private FTP server on 127.0.0.1 for the publishing tests (pyftpdlib).

    ftp_server.py ROOT [--tls CERTDIR [--cert-name NAME] [--tls-optional]] [--huge-listing MB] [--listing-delay S]

Users: "club" / "secret" may do everything; "reader" / "reader" may list and
store but not make folders. With --tls the server makes a certificate for
127.0.0.1 (or, with --cert-name, for NAME only, as a hosting company's server
shows) in CERTDIR (cert.pem, which clients trust, and key.pem) and demands
TLS on the control and the data connections; with --tls-optional it offers
TLS and serves plain FTP as well. With --huge-listing the names listed in
"/" are MB megabytes of made-up folders, as a server that lists a whole
disk; with --listing-delay that listing comes S seconds late. Prints "port N" once listening, then logs
every command it receives to stderr.
"""
import argparse
import datetime
import logging
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def make_certificate(folder, cert_name):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import rsa
    from cryptography.x509.oid import NameOID
    import ipaddress

    key = rsa.generate_private_key(public_exponent=65537, key_size=2048)
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, cert_name or "127.0.0.1")])
    alt_names = [x509.DNSName(cert_name)] if cert_name else [x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]
    now = datetime.datetime.utcnow()
    cert = (x509.CertificateBuilder().subject_name(name).issuer_name(name).public_key(key.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(now - datetime.timedelta(minutes=5))
            .not_valid_after(now + datetime.timedelta(days=1))
            .add_extension(x509.SubjectAlternativeName(alt_names), critical=False)
            .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
            .sign(key, hashes.SHA256()))
    cert_file = os.path.join(folder, "cert.pem")
    key_file = os.path.join(folder, "key.pem")
    with open(cert_file, "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    with open(key_file, "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.TraditionalOpenSSL,
                                  serialization.NoEncryption()))
    return cert_file, key_file


def with_root_listing(handler, megabytes, delay):
    """The handler with a name listing of "/" that comes after delay seconds
    (the whole server waits meanwhile) and, with megabytes, is that many
    megabytes of made-up names, made as it is sent."""
    from pyftpdlib.handlers import BufferedIteratorProducer

    def names():
        sent, number = 0, 0
        while sent < megabytes << 20:
            chunk = "".join(f"folder-{n:010d}-of-a-server-that-lists-everything\r\n"
                            for n in range(number, number + 1000)).encode()
            number += 1000
            sent += len(chunk)
            yield chunk

    class RootListing(handler):
        def ftp_NLST(self, path):
            if self.fs.fs2ftp(path) != "/":
                return super().ftp_NLST(path)
            time.sleep(delay)
            if not megabytes:
                return super().ftp_NLST(path)
            self.push_dtp_data(BufferedIteratorProducer(names()), isproducer=True, cmd="NLST")
            return path

    return RootListing


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--tls")
    parser.add_argument("--cert-name")
    parser.add_argument("--tls-optional", action="store_true")
    parser.add_argument("--huge-listing", type=int, default=0, metavar="MB")
    parser.add_argument("--listing-delay", type=float, default=0, metavar="SECONDS")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user("club", "secret", args.root, perm="elradfmwMT")
    authorizer.add_user("reader", "reader", args.root, perm="elrw")

    handler = FTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class HandshakeBeforeCommandDTP(TLS_DTPHandler):
            # libcurl secures the data connection as soon as it is made,
            # before it sends STOR; pyftpdlib would take that early
            # handshake for a client gone and close the connection.
            def readable(self):
                if self._ssl_accepting or self._ssl_want_read:
                    return True
                if not self.receive and not self._initialized:
                    return False
                return super().readable()

        handler = TLS_FTPHandler
        handler.dtp_handler = HandshakeBeforeCommandDTP
        handler.certfile, handler.keyfile = make_certificate(args.tls, args.cert_name)
        handler.tls_control_required = not args.tls_optional
        handler.tls_data_required = not args.tls_optional
    if args.huge_listing or args.listing_delay:
        handler = with_root_listing(handler, args.huge_listing, args.listing_delay)
    handler.authorizer = authorizer
    handler.passive_ports = None

    logging.basicConfig(stream=sys.stderr, level=logging.DEBUG, format="%(message)s")
    server = FTPServer(("127.0.0.1", 0), handler)
    print("port", server.socket.getsockname()[1], flush=True)
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    main()
