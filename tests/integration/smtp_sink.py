#!/usr/bin/python3
"""A mail server for the tests: takes every message on a free loopback port.

Usage: smtp_sink.py FOLDER. Prints "listening PORT" and serves until killed.
Each message goes to FOLDER/N.eml (as received) with FOLDER/N.rcpt (the
envelope's recipients, one a line); every log-in the client tries is written to
FOLDER/auth.log. Log-in is offered without TLS, so a client that was not asked
to log in has every chance to try and is caught if it does.
"""
import asyncio
import pathlib
import sys

from aiosmtpd.smtp import SMTP, AuthResult


class Sink:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        (self.folder / f"{self.count}.eml").write_bytes(envelope.original_content)
        (self.folder / f"{self.count}.rcpt").write_text("\n".join(envelope.rcpt_tos) + "\n")
        return "250 OK"


def authenticator(folder):
    def check(server, session, envelope, mechanism, auth_data):
        login = getattr(auth_data, "login", b"") or b""
        with open(folder / "auth.log", "ab") as log:
            log.write(mechanism.encode() + b" " + login + b"\n")
        return AuthResult(success=True)
    return check


async def main(folder):
    handler = Sink(folder)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(handler, authenticator=authenticator(folder), auth_require_tls=False),
        "127.0.0.1", 0)
    print("listening", server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main(pathlib.Path(sys.argv[1])))
