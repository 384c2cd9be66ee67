"""Runs this machine's own programs for a Windows test under Wine, which can start a Linux program but neither feed
it, nor hear it, nor see it end. Listens on a free port of loopback and prints that port. One request a connection,
as one line of JSON:

  {"run": [program, argument...], "input": base64, "folder": path or null}
      answered by one line {"exit": code, "output": base64, "errors": base64}; a program killed by a signal exits -1
  {"start": [program, argument...]}
      answered by the program's standard output as it comes; closing the connection closes its standard input, and
      it is killed if it has not ended ten seconds later"""

import base64
import json
import socket
import subprocess
import threading


def serve(connection):
    with connection, connection.makefile("rb") as requests:
        request = json.loads(requests.readline())
        if "run" in request:
            try:
                done = subprocess.run(request["run"], input=base64.b64decode(request.get("input", "")),
                                      capture_output=True, cwd=request.get("folder"))
                answer = {"exit": done.returncode if done.returncode >= 0 else -1,
                          "output": base64.b64encode(done.stdout).decode(),
                          "errors": base64.b64encode(done.stderr).decode()}
            except OSError as error:
                answer = {"exit": -1, "output": "", "errors": base64.b64encode(str(error).encode()).decode()}
            connection.sendall(json.dumps(answer).encode() + b"\n")
        elif "start" in request:
            process = subprocess.Popen(request["start"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            threading.Thread(target=forward, args=(process, connection), daemon=True).start()
            while requests.read(4096):
                pass
            process.stdin.close()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def forward(process, connection):
    try:
        while chunk := process.stdout.read1(65536):
            connection.sendall(chunk)
    except OSError:
        pass


def main():
    listener = socket.create_server(("127.0.0.1", 0))
    print(listener.getsockname()[1], flush=True)
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve, args=(connection,), daemon=True).start()


if __name__ == "__main__":
    main()
