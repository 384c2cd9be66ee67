"""A mail server with implicit TLS and AUTH LOGIN on loopback, for MailServer in mail_server.h.

    mail_server.py CERTIFICATE KEY ACCOUNT PASSWORD INBOX

Prints its port, adds one line of JSON to the file INBOX for each message, and ends with its standard input.
"""

import asyncio
import base64
import email
import email.policy
import json
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult

certificate, key, account, password, inbox = sys.argv[1:]


def text_of(part):
    text = part.get_content()
    if "Content-Transfer-Encoding" in part:
        return text
    # The line ends of an unencoded part are those of the wire, and an empty line follows its text.
    return text.replace("\r\n", "\n").removesuffix("\n")


def describe(envelope):
    message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
    body, *attachments = message.iter_parts()
    return {
        "sender": envelope.mail_from,
        "recipients": envelope.rcpt_tos,
        "subject": message["Subject"],
        "html": text_of(body),
        "attachments": [
            {"name": part.get_filename(), "content": base64.b64encode(part.get_content()).decode()}
            for part in attachments
        ],
    }


class Inbox:
    async def handle_DATA(self, server, session, envelope):
        with open(inbox, "a") as file:
            print(json.dumps(describe(envelope)), file=file)
        return "250 OK"


def authenticate(server, session, envelope, mechanism, login):
    return AuthResult(success=(login.login.decode(), login.password.decode()) == (account, password), handled=False)


def session():
    # aiosmtpd counts only STARTTLS as encryption, so it must not ask for that before the login.
    return SMTP(
        Inbox(),
        hostname="mail.example",
        authenticator=authenticate,
        auth_required=True,
        auth_require_tls=False,
        auth_exclude_mechanism=["PLAIN"],
    )


async def main():
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(certificate, key)
    server = await asyncio.get_running_loop().create_server(session, "127.0.0.1", 0, ssl=tls)
    print(server.sockets[0].getsockname()[1], flush=True)
    await asyncio.to_thread(sys.stdin.read)


asyncio.run(main())
