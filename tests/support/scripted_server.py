"""A server with implicit TLS on loopback that gives scripted replies, for ScriptedServer in smtp_client_test.cpp.

    scripted_server.py CERTIFICATE KEY REPLIES HEARD

REPLIES has one reply a line, in base64. The first is the greeting, and the next comes for each command or message; then it stays
silent. A "|" in a reply is a pause of 30 ms, and a "!" at its end hangs up. Appends all that it hears to the file
HEARD, and creates HEARD.interrupted once something arrives during a pause. Prints its port, and ends with its
standard input.
"""

import asyncio
import base64
import ssl
import sys

certificate, key, replies_path, heard_path = sys.argv[1:]
with open(replies_path, "rb") as replies_file:
    replies = [base64.b64decode(line) for line in replies_file.read().split(b"\n")[:-1]]


class Session(asyncio.Protocol):
    def __init__(self):
        self.heard = b""
        self.pieces = []

    def connection_made(self, transport):
        self.transport = transport
        self.reply_next()

    def data_received(self, data):
        self.heard += data
        with open(heard_path, "ab") as file:
            file.write(data)
        if self.pieces:
            open(heard_path + ".interrupted", "w").close()
        if b"DATA\r\nTo:" not in self.heard or b"\r\n.\r\n" in self.heard:
            self.reply_next()

    def reply_next(self):
        if replies:
            self.pieces = replies.pop(0).split(b"|")
            self.write_piece()

    def write_piece(self):
        piece = self.pieces.pop(0)
        self.transport.write(piece.split(b"!")[0])
        if piece.endswith(b"!"):
            self.transport.close()
        elif self.pieces:
            asyncio.get_running_loop().call_later(0.03, self.write_piece)


async def main():
    open(heard_path, "wb").close()
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(certificate, key)
    # A hang-up closes the connection at once: the client is not asked to answer the end of the encryption first.
    server = await asyncio.get_running_loop().create_server(Session, "127.0.0.1", 0, ssl=tls, ssl_shutdown_timeout=0.1)
    print(server.sockets[0].getsockname()[1], flush=True)
    await asyncio.to_thread(sys.stdin.read)


asyncio.run(main())
