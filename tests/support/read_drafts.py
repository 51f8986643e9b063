"""Reads every message of a Maildir with Python's mailbox and email modules and prints what a
test compares: one "message" line per message, then "key<TAB>value" lines (backslashes and line
breaks escaped). Attachments are written to the folder given as the second argument, if any."""
import email
import email.policy
import mailbox
import os
import sys


def put(key, value):
    text = "" if value is None else str(value)
    print(key + "\t" + text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r"))


box = mailbox.Maildir(sys.argv[1], factory=None, create=False)
out_folder = sys.argv[2] if len(sys.argv) > 2 else None
for index, key in enumerate(sorted(box.keys())):
    stored = box.get_message(key)
    message = email.message_from_bytes(box.get_bytes(key), policy=email.policy.default)
    print("message")
    put("subdir", stored.get_subdir())
    put("flags", stored.get_flags())
    for name in ("From", "To", "Cc", "Bcc", "Subject", "MIME-Version"):
        put(name, message[name])
    if message["From"] is not None:
        put("From.name", message["From"].addresses[0].display_name)
        put("From.addr", message["From"].addresses[0].addr_spec)
    if message["To"] is not None:
        put("To.addrs", ",".join(a.addr_spec for a in message["To"].addresses))
    put("Content-Type", message.get_content_type())
    put("has.Date", message["Date"] is not None)
    put("has.Message-ID", message["Message-ID"] is not None)
    put("defects", len(message.defects))
    body = message.get_body(preferencelist=("plain",))
    put("body", None if body is None else body.get_content())
    attachments = list(message.iter_attachments())
    put("attachments", len(attachments))
    for number, part in enumerate(attachments):
        put("attachment.%d.type" % number, part.get_content_type())
        put("attachment.%d.filename" % number, part.get_filename())
        put("attachment.%d.encoding" % number, part["Content-Transfer-Encoding"])
        put("attachment.%d.disposition" % number, part.get_content_disposition())
        payload = part.get_payload(decode=True)
        if out_folder:
            with open(os.path.join(out_folder, "%d.%d" % (index, number)), "wb") as target:
                target.write(payload)
