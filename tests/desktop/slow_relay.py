"""A loopback relay between the workstation and talumd that can hold each
answer of the server for a while before passing it on, as a slow network or
a busy server would. Runs its own event loop in a thread of the test."""

import asyncio
import threading


class SlowRelay:
    """Listens on a free loopback port (`port`) and relays every connection to
    talumd at `upstream_port`. Each answer's first bytes wait `delay` seconds;
    `holding` counts the answers being held at the moment."""

    def __init__(self, upstream_port):
        self.upstream_port = upstream_port
        self.delay = 0.0
        self.holding = 0
        self.port = None
        self._loop = asyncio.new_event_loop()
        ready = threading.Event()
        threading.Thread(target=self._serve, args=(ready,), daemon=True).start()
        if not ready.wait(10) or self.port is None:
            raise AssertionError("the relay did not start listening")

    def _serve(self, ready):
        asyncio.set_event_loop(self._loop)
        server = self._loop.run_until_complete(asyncio.start_server(self._relay, "127.0.0.1", 0))
        self.port = server.sockets[0].getsockname()[1]
        ready.set()
        self._loop.run_forever()
        server.close()

    def end(self):
        self._loop.call_soon_threadsafe(self._loop.stop)

    async def _relay(self, client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection("127.0.0.1", self.upstream_port)
        except OSError:
            client_writer.close()
            return
        await asyncio.gather(self._pipe(client_reader, server_writer, hold=False),
                             self._pipe(server_reader, client_writer, hold=True))
        client_writer.close()
        server_writer.close()

    async def _pipe(self, reader, writer, hold):
        """Copies until the end of the stream, then ends the other side's
        stream too; the answer's first bytes wait the delay."""
        first = True
        try:
            while True:
                data = await reader.read(65536)
                if not data:
                    break
                if hold and first and self.delay > 0:
                    self.holding += 1
                    try:
                        await asyncio.sleep(self.delay)
                    finally:
                        self.holding -= 1
                first = False
                writer.write(data)
                await writer.drain()
            if writer.can_write_eof():
                writer.write_eof()
        except (ConnectionError, OSError):
            pass
