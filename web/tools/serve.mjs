// A static web server for the built page, on this machine only:
//   node serve.mjs FOLDER [PORT]     (scripts/web.sh --serve runs it)
// The browser tests serve the page with it too.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

// The page's content policy, sent with every file: a worker has only the
// policy its own script was served with (the page's meta tag does not reach
// it), so a host should send this header too.
export const CONTENT_POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; " +
  "style-src 'self'; img-src 'self' blob:; connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'";

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.pdf': 'application/pdf',
                '.css': 'text/css', '.png': 'image/png', '.wasm': 'application/wasm', '.desc': 'text/plain' };

// Serves each URL prefix from its folder; nothing outside the folders. The
// page's policy goes with the files of the prefixes policed (the page's
// own), not with others a test serves beside it.
export function createStaticServer(folders, policed = ['/']) {
  return http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const prefix = Object.keys(folders).filter((p) => url.pathname.startsWith(p)).sort((a, b) => b.length - a.length)[0];
    let name;
    try { name = decodeURIComponent(url.pathname.slice(prefix.length)) || 'index.html'; } catch { name = ''; }
    const folder = folders[prefix], file = path.join(folder, path.normalize(`/${name}`));
    fs.readFile(file, (error, bytes) => {
      if (error || !name) { response.writeHead(404); response.end(); return; }
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                                ...(policed.includes(prefix) ? { 'Content-Security-Policy': CONTENT_POLICY } : {}) });
      response.end(bytes);
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const folder = path.resolve(process.argv[2] || '.'), port = Number(process.argv[3] || 8000);
  createStaticServer({ '/': folder }).listen(port, '127.0.0.1', () =>
    console.log(`Serving ${folder} at http://127.0.0.1:${port}/ (Ctrl+C stops it)`));
}
