#!/usr/bin/python3
"""What a desktop asks of a window, done as a small X client. Several commands, separated by "--", run
one after the other in one process (so that they fit in a short while); the first failure ends them.

  x11_probe.py ping WINDOW SECONDS      exit 0 when the window answers _NET_WM_PING within SECONDS
  x11_probe.py close WINDOW              ask the window to close, as a title bar's close button does
  x11_probe.py colours X,Y...           print the colour (rrggbb) at each screen point
  x11_probe.py cover X Y W H SECONDS X,Y...
                                        map a red window over that screen area for SECONDS, unmap it,
                                        and SECONDS later print the colours at the points
"""
import select
import sys
import time

from Xlib import X, display, protocol


def ping(window_id, seconds):
    d = display.Display()
    root = d.screen().root
    # The answer goes to the root window, as a window manager would receive it.
    root.change_attributes(event_mask=X.SubstructureNotifyMask | X.SubstructureRedirectMask)
    window = d.create_resource_object('window', window_id)
    protocols = d.intern_atom('WM_PROTOCOLS')
    net_wm_ping = d.intern_atom('_NET_WM_PING')
    stamp = int(time.time() * 1000) & 0xffffffff
    window.send_event(protocol.event.ClientMessage(window=window, client_type=protocols,
                                                   data=(32, [net_wm_ping, stamp, window_id, 0, 0])),
                      event_mask=0)
    d.flush()
    deadline = time.monotonic() + seconds
    while True:
        while d.pending_events():
            event = d.next_event()
            if (event.type == X.ClientMessage and event.client_type == protocols
                    and event.data[1][0] == net_wm_ping and event.data[1][1] == stamp):
                return 0
        left = deadline - time.monotonic()
        if left <= 0:
            return 1
        select.select([d.fileno()], [], [], left)


def close(window_id):
    d = display.Display()
    window = d.create_resource_object('window', window_id)
    protocols = d.intern_atom('WM_PROTOCOLS')
    window.send_event(protocol.event.ClientMessage(window=window, client_type=protocols,
                                                   data=(32, [d.intern_atom('WM_DELETE_WINDOW'), X.CurrentTime,
                                                              0, 0, 0])),
                      event_mask=0)
    d.sync()
    return 0


def colours(d, points):
    root = d.screen().root
    for point in points:
        x, y = map(int, point.split(','))
        b, g, r = root.get_image(x, y, 1, 1, X.ZPixmap, 0xffffffff).data[:3]
        print('%02x%02x%02x' % (r, g, b))
    return 0


def cover(x, y, width, height, seconds, points):
    d = display.Display()
    screen = d.screen()
    red = screen.default_colormap.alloc_color(0xffff, 0, 0).pixel
    window = screen.root.create_window(x, y, width, height, 0, screen.root_depth, X.InputOutput,
                                       X.CopyFromParent, background_pixel=red, override_redirect=True)
    window.map()
    d.sync()
    time.sleep(seconds)
    window.unmap()
    d.sync()
    time.sleep(seconds)
    return colours(d, points)


def run(command, args):
    if command == 'ping':
        return ping(int(args[0], 0), float(args[1]))
    if command == 'close':
        return close(int(args[0], 0))
    if command == 'colours':
        return colours(display.Display(), args)
    if command == 'cover':
        return cover(*map(int, args[:4]), float(args[4]), args[5:])
    sys.exit('unknown command ' + command)


if __name__ == '__main__':
    commands = [[]]
    for word in sys.argv[1:]:
        if word == '--':
            commands.append([])
        else:
            commands[-1].append(word)
    for command in commands:
        status = run(command[0], command[1:])
        if status:
            sys.exit(status)
