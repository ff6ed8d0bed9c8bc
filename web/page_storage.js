// The game's files in the browser's storage (the run directory, the settings), shared
// by every tab of the page. Each tab holds its own copy in memory; an exchange with the
// storage carries only what changed on one side since that tab's last exchange, so a
// tab writing its files out leaves alone what another tab wrote since, and after a
// write the other tabs read the change in.
'use strict';

// FS and IDBFS are the program's; page holds the page's helpers: busy(starts) (the
// page is waiting for the browser), written(mountpoint, error) after a write,
// readIn(mountpoint) after another tab's change came in, and players(path), whether
// a file is the player's and not the game's own (the pictures, the help: another
// tab may run another build, whose files are not this one's).
window.QtodStorage = function (FS, IDBFS, page) {
  const CHANNEL = 'quarrytod-storage';
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL) : null;
  const seen = new Map();  // mountpoint -> (path -> mtime at the last exchange)
  let queue = Promise.resolve();  // one exchange at a time, in the order asked

  // Brings the storage (src remote, populate) or the storage's copy (src local) up to
  // the other side's changes, those of the paths that pass only(path); an entry
  // changed on both sides goes the newer way.
  function exchange(mount, populate, only, done) {
    const point = mount.mountpoint;
    if (!seen.has(point)) seen.set(point, new Map());
    const last = seen.get(point);
    IDBFS.getLocalSet(mount, (error, local) => {
      if (error) return done(error, false);
      IDBFS.getRemoteSet(mount, (error, remote) => {
        if (error) return done(error, false);
        const [src, dst] = populate ? [remote, local] : [local, remote];
        const time = (set, path) => set.entries[path] && set.entries[path].timestamp.getTime();
        const moved = (set, path) => time(set, path) !== last.get(path);
        const paths = new Set([...Object.keys(local.entries), ...Object.keys(remote.entries)]);
        const taken = [];
        for (const path of paths) {
          const kept = moved(dst, path) && dst.entries[path] &&
                       (!src.entries[path] || time(dst, path) >= time(src, path));
          if (moved(src, path) && !kept && only(path)) {
            taken.push(path);
          } else {
            delete src.entries[path];
            delete dst.entries[path];
          }
        }
        const reconciled = (error) => {
          if (!error) {
            for (const path of taken) {
              if (src.entries[path]) last.set(path, time(src, path)); else last.delete(path);
            }
          }
          done(error, taken.length > 0);
        };
        try {
          IDBFS.reconcile(src, dst, reconciled);
        } catch (e) {
          done(e, false);  // the storage closed under it: the next exchanges still run
        }
      });
    });
  }

  function queued(mount, populate, only, done) {
    page.busy(true);
    queue = queue.then(() => new Promise((resolve) => {
      exchange(mount, populate, only, (error, changed) => {
        page.busy(false);
        resolve();
        done(error, changed);
      });
    }));
  }

  // Every exchange of the program's (its level saves end in fsync, which writes the
  // folder out) and of the page's goes through here.
  IDBFS.syncfs = (mount, populate, done) => {
    queued(mount, populate, () => true, (error, changed) => {
      if (!populate) {
        if (!error && changed && channel) channel.postMessage(mount.mountpoint);
        page.written(mount.mountpoint, error);
      }
      done(error);
    });
  };

  // Another tab wrote a folder out: this tab reads it in, if it still keeps that
  // folder in the storage (a linked board's visit keeps its run directory in memory).
  if (channel) {
    channel.onmessage = (event) => {
      const point = event.data;
      let mount;
      try {
        mount = FS.lookupPath(point).node.mount;
      } catch (e) {
        return;
      }
      if (mount.mountpoint !== point || mount.type !== IDBFS) return;
      queued(mount, true, page.players, (error, changed) => {
        if (!error && changed) page.readIn(point);
      });
    };
  }
};
