// SPDX-License-Identifier: MIT
#include "HtmlPage.h"

// Holds a web page's style, body and script as three raw string literals, which together draw a
// zoomable treemap and three sortable tables from one JSON value. The script parses that value out
// of an element with the id kelmora-data, which the body below does not contain, so it has to be
// in the page before the script runs. It builds a folder tree whose sums feed both the map and the
// tables. The parts are tied by ids and class names, and by one size: the 13px band and 1px border
// of .dir.named make up the script's BAND of 14.
const char* const HtmlPage::kStyle = R"css(
:root { --bg: #ffffff; --fg: #1b1b1b; --muted: #5b5b5b; --line: #c9c9c9; --frame: #e6e6e6;
  --band: #d4d4d4; --accent: #1f5fbf; --row: #f4f4f4; }
@media (prefers-color-scheme: dark) {
  :root { --bg: #161719; --fg: #e8e8e8; --muted: #a8a8a8; --line: #45474b; --frame: #2a2c30;
    --band: #383a3f; --accent: #7fb0ff; --row: #1f2124; }
}
* { box-sizing: border-box; }
body { margin: 0; padding: 12px 16px; background: var(--bg); color: var(--fg);
  font: 14px/1.4 system-ui, "DejaVu Sans", sans-serif; }
h1 { font-size: 18px; margin: 0 0 4px; word-break: break-all; }
h2 { font-size: 16px; margin: 20px 0 6px; }
#summary, #note { color: var(--muted); margin: 0 0 8px; }
#stop { color: #b00020; font-weight: bold; }
.controls { display: flex; flex-wrap: wrap; gap: 12px; align-items: center; margin: 6px 0; }
#pathbar button, .controls button { font: inherit; }
#pathbar { display: flex; flex-wrap: wrap; gap: 2px; align-items: center; }
#pathbar button { background: none; border: 1px solid var(--line); color: var(--accent);
  border-radius: 3px; padding: 1px 6px; cursor: pointer; }
#pathbar button[aria-current] { color: var(--fg); font-weight: bold; }
#map { position: relative; width: 100%; height: 62vh; min-height: 320px; overflow: hidden;
  border: 1px solid var(--line); background: var(--frame); }
#map .dir, #map .tile, #map canvas.tiles { position: absolute; overflow: hidden; }
#map canvas.tiles { left: 0; top: 0; pointer-events: none; }
#map .dir { background: var(--frame); border: 1px solid var(--line); cursor: zoom-in;
  font-size: 11px; line-height: 13px; padding: 0 3px; white-space: nowrap; color: var(--fg); }
#map .dir.named { background: linear-gradient(var(--band) 13px, var(--frame) 13px); }
#map .tile { border: 1px solid var(--bg); cursor: zoom-in; color: #111; font-size: 11px;
  line-height: 13px; padding: 1px 3px; white-space: nowrap; text-overflow: ellipsis; }
#map :focus { outline: 2px solid var(--accent); outline-offset: -2px; z-index: 1; }
#info { min-height: 1.4em; color: var(--muted); white-space: pre-wrap; font-size: 13px; }
.legend { display: inline-flex; align-items: center; gap: 6px; color: var(--muted); }
.legend .scale { width: 160px; height: 12px; border: 1px solid var(--line); }
.legend .swatch { width: 12px; height: 12px; display: inline-block; margin-left: 6px; }
table { border-collapse: collapse; width: 100%; font-size: 13px; }
th, td { padding: 2px 8px; border-bottom: 1px solid var(--line); text-align: right; }
th:first-child, td:first-child { text-align: left; word-break: break-all; }
th button { font: inherit; font-weight: bold; background: none; border: 0; color: var(--fg);
  cursor: pointer; padding: 0; }
th[aria-sort="ascending"] button::after { content: " \25B2"; }
th[aria-sort="descending"] button::after { content: " \25BC"; }
tbody tr:nth-child(even) { background: var(--row); }
tfoot td { font-weight: bold; border-top: 2px solid var(--line); }
.more { margin: 4px 0; }
@media print {
  body { padding: 0; font-size: 10pt; background: #fff; color: #000; }
  #pathbar, .area, .more, #info { display: none; }
  #map { height: 15cm; break-inside: avoid; }
  #map .tile, #map .dir, .legend .scale, .legend .swatch { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  table { font-size: 8pt; }
  tr { break-inside: avoid; }
}
)css";

// The script looks these elements up by id as soon as it runs, so they have to stand before it,
// and an id changed here must change there too. The values of the area radios are property names
// of the script's nodes: layout reads a size as c[measure], and the checked one has to match
// measure's first value, lines. The legend ends at 50%+ because colour clamps the comment share at
// 0.5, so 5 and 9 comment lines of 10 look alike. In a comparison or under the language syntax the
// script replaces the scale with swatches.
const char* const HtmlPage::kBody = R"html(<h1 id="heading">kelmora-count</h1>
<p id="summary"></p>
<p id="stop" hidden></p>
<noscript><p>The treemap and the tables are drawn by the page's script.</p></noscript>
<div class="controls">
  <nav id="pathbar" aria-label="Folder shown"></nav>
  <fieldset style="border:0;padding:0;margin:0" class="area">
    <legend style="float:left;padding-right:6px">Area:</legend>
    <label><input type="radio" name="area" value="lines" checked> lines</label>
    <label><input type="radio" name="area" value="code"> code</label>
  </fieldset>
  <span class="legend">comment share <span>0%</span><span class="scale" id="scale"></span><span>50%+</span></span>
</div>
<div id="map" role="group" aria-label="Treemap: Enter on a folder zooms in, Escape goes back up"></div>
<p id="info" aria-live="polite"></p>
<p id="note"></p>
<h2>Files</h2>
<div id="files"></div>
<h2>Folders (each with its sub-folders)</h2>
<div id="folders"></div>
<h2 id="groups-heading">Extensions</h2>
<div id="groups"></div>
)html";

// A tree item is [name, [children]] for a folder, [name] for a file that failed to open, or [name,
// lines, code, comment, blank] with an optional language and four change fields. With 8 code, 4
// comment and 1 blank in 10 lines, both is 3. layout scales sizes to pixels: 300 and 100 lines in
// 400 by 100 get 30000 and 10000. squarify gives the first its own 300 by 100 strip, as adding the
// second would raise the worst aspect ratio from 3 to 16. Past 3000 file tiles one canvas ignores
// the pointer, so paintedAt searches the boxes.
const char* const HtmlPage::kScript = R"js((function () {
'use strict';
var data = JSON.parse(document.getElementById('kelmora-data').textContent);
var dark = window.matchMedia && window.matchMedia('(prefers-color-scheme: dark)').matches;
var sep = data.sep;
var LIMIT = 500;

// The tree: folders sum what lies below them.
var folders = [];
var files = [];
function build(item, parent) {
  var node = { name: item[0], parent: parent, lines: 0, code: 0, comment: 0, blank: 0, files: 0 };
  if (Array.isArray(item[1])) {
    node.folder = true;
    node.children = [];
    folders.push(node);
    for (var i = 0; i < item[1].length; i++) {
      var child = build(item[1][i], node);
      node.children.push(child);
      node.lines += child.lines; node.code += child.code;
      node.comment += child.comment; node.blank += child.blank; node.files += child.files;
    }
  } else if (item.length > 1) {
    node.lines = item[1]; node.code = item[2]; node.comment = item[3]; node.blank = item[4];
    node.files = 1;
    node.language = item.length > 5 ? item[5] : '';
    if (item.length > 6) node.change = { kind: item[6], lines: item[7], code: item[8], comment: item[9] };
    files.push(node);
  } else {
    node.failed = true;
    files.push(node);
  }
  return node;
}
var root = build(data.tree, null);
function pathOf(node) {
  var parts = [];
  for (var n = node; n && n !== root; n = n.parent) parts.push(n.name + (n.folder ? sep : ''));
  return data.root + parts.reverse().join('');
}
function both(n) { return n.code + n.comment + n.blank - n.lines; }
function share(n) { return n.lines > 0 ? n.comment / n.lines : 0; }
function colour(s) {
  var t = Math.max(0, Math.min(1, s / 0.5));
  return 'hsl(' + Math.round(210 - 180 * t) + ',55%,' + (dark ? 38 : 64) + '%)';
}
// Under the language syntax a tile's colour is its language's, by the language's rank in
// lines; otherwise its comment share's.
var byLanguage = data.syntax === 'language';
var PALETTE = ['#4e79a7', '#f28e2b', '#e15759', '#76b7b2', '#59a14f', '#edc948', '#b07aa1',
  '#ff9da7', '#9c755f', '#86bcb6', '#d37295', '#8cd17d'];
var OTHER = '#bab0ac';
var languageColour = {};
var languageOrder = [];
if (byLanguage) {
  var lines = {};
  files.forEach(function (n) { if (!n.failed) lines[n.language] = (lines[n.language] || 0) + n.lines; });
  languageOrder = Object.keys(lines).sort(function (a, b) {
    return lines[b] - lines[a] || (a < b ? -1 : a > b ? 1 : 0);
  });
  languageOrder.forEach(function (name, i) { languageColour[name] = i < PALETTE.length ? PALETTE[i] : OTHER; });
}
// In a comparison: added green, removed red, changed lighter by whether it grew or shrank.
function changeColour(c) {
  if (c.kind === 'added') return '#3a9e4f';
  if (c.kind === 'removed') return '#d0453d';
  return c.lines > 0 ? '#9fd8aa' : c.lines < 0 ? '#f2aaa4' : '#c8c8c8';
}
function signed(v) { return (v > 0 ? '+' : '') + v; }
function tileColour(n) {
  if (data.diff && n.change) return changeColour(n.change);
  return byLanguage ? languageColour[n.language] || OTHER : colour(share(n));
}
function tip(n) {
  var text = pathOf(n) + (n.folder ? '\nfiles: ' + n.files : '');
  if (n.failed) return text + '\nFile Open Failed';
  return text + '\nlines: ' + n.lines + '\ncode: ' + n.code + '\ncomment: ' + n.comment +
    '\nblank: ' + n.blank + '\nboth: ' + both(n) +
    (n.folder ? '' : '\nlanguage: ' + (byLanguage ? n.language : 'C and C++ (kelmora\'s three-token rule)')) +
    (n.change ? '\nchange: ' + n.change.kind + ' (' + signed(n.change.lines) + ' lines, ' +
      signed(n.change.code) + ' code, ' + signed(n.change.comment) + ' comment)' : '');
}

// Heading and totals.
var total = { lines: data.total[0], code: data.total[1], comment: data.total[2], blank: data.total[3] };
document.getElementById('heading').textContent = data.root || (data.files ? '(several drives)' : '(no files)');
document.getElementById('summary').textContent = data.files + (data.files === 1 ? ' file, ' : ' files, ') +
  total.lines + ' lines, ' + total.code + ' code, ' + total.comment + ' comment, ' +
  total.blank + ' blank, ' + both(total) + ' both';
if (data.stop !== null) {
  var stop = document.getElementById('stop');
  stop.hidden = false;
  stop.textContent = 'The count stopped at ' + data.stop + '; what is shown is what came before.';
}
var scale = document.getElementById('scale');
scale.style.background = 'linear-gradient(to right, ' + colour(0) + ', ' + colour(0.25) + ', ' + colour(0.5) + ')';
if (data.diff) {
  var keys = document.querySelector('.legend');
  keys.textContent = '';
  [['added', '#3a9e4f'], ['removed', '#d0453d'], ['grew', '#9fd8aa'], ['shrank', '#f2aaa4'],
   ['same lines', '#c8c8c8']].forEach(function (k) {
    var swatch = document.createElement('span');
    swatch.className = 'swatch';
    swatch.style.background = k[1];
    keys.appendChild(swatch);
    keys.appendChild(document.createTextNode(k[0]));
  });
} else if (byLanguage) {
  var legend = document.querySelector('.legend');
  legend.textContent = '';
  languageOrder.slice(0, PALETTE.length + 1).forEach(function (name, i) {
    var swatch = document.createElement('span');
    swatch.className = 'swatch';
    swatch.style.background = i < PALETTE.length ? PALETTE[i] : OTHER;
    legend.appendChild(swatch);
    legend.appendChild(document.createTextNode(i < PALETTE.length ? name : 'other'));
  });
}

// The treemap: the squarified layout, the same rule the SVG picture uses.
var map = document.getElementById('map');
var info = document.getElementById('info');
map.tabIndex = -1;  // focused after a zoom into a folder with no folders, for Escape
var current = root;
var measure = 'lines';
var BAND = 14, MARGIN = 1;
function worst(sum, small, large, side) {
  var s2 = side * side;
  return Math.max(s2 * large / (sum * sum), (sum * sum) / (s2 * small));
}
function squarify(items, r, place) {
  var i = 0;
  while (i < items.length) {
    var side = Math.min(r.w, r.h);
    if (side <= 0) return;
    var j = i + 1, sum = items[i].area, w = worst(sum, items[i].area, items[i].area, side);
    while (j < items.length) {
      var next = worst(sum + items[j].area, items[j].area, items[i].area, side);
      if (next > w) break;
      w = next; sum += items[j].area; j++;
    }
    var k, x, y;
    if (r.w >= r.h) {
      var cw = sum / r.h;
      for (k = i, y = r.y; k < j; k++) { var h = items[k].area / cw; place(items[k].node, r.x, y, cw, h); y += h; }
      r.x += cw; r.w -= cw;
    } else {
      var ch = sum / r.w;
      for (k = i, x = r.x; k < j; k++) { var ww = items[k].area / ch; place(items[k].node, x, r.y, ww, ch); x += ww; }
      r.y += ch; r.h -= ch;
    }
    i = j;
  }
}
var hidden = 0;
// The layout as boxes in painting order: [node, x, y, w, h, named].
function layout(folder, r, boxes) {
  var items = [], totalSize = 0, i;
  for (i = 0; i < folder.children.length; i++) {
    var c = folder.children[i], size = c.failed ? 0 : c[measure];
    if (size > 0) { items.push({ node: c, size: size }); totalSize += size; }
  }
  if (totalSize <= 0 || r.w <= 0 || r.h <= 0) return;
  items.sort(function (a, b) { return b.size - a.size; });
  var k = r.w * r.h / totalSize;
  for (i = 0; i < items.length; i++) items[i].area = items[i].size * k;
  squarify(items, r, function (node, x, y, w, h) {
    if (w < 1 || h < 1) { hidden += node.folder ? node.files : 1; return; }
    var named = node.folder && h > 2 * BAND && w > 3 * BAND;
    boxes.push([node, x, y, w, h, named]);
    if (node.folder) {
      var top = named ? BAND : MARGIN;
      layout(node, { x: x + MARGIN, y: y + top, w: w - 2 * MARGIN, h: h - top - MARGIN }, boxes);
    }
  });
}
// Up to this many file tiles are elements of their own; past it they are painted on one
// canvas above the folders, and the pointer finds them by their boxes.
var ELEMENTS_UP_TO = 3000;
var painted = null;
function box(b, cls) {
  var el = document.createElement('div');
  el.className = cls;
  el.style.left = b[1] + 'px'; el.style.top = b[2] + 'px';
  el.style.width = b[3] + 'px'; el.style.height = b[4] + 'px';
  el.node = b[0];
  return el;
}
function render() {
  hidden = 0;
  var boxes = [];
  layout(current, { x: 0, y: 0, w: map.clientWidth, h: map.clientHeight }, boxes);
  var fileCount = 0, i;
  for (i = 0; i < boxes.length; i++) if (!boxes[i][0].folder) fileCount++;
  var onCanvas = fileCount > ELEMENTS_UP_TO;
  painted = onCanvas ? [] : null;
  var out = document.createDocumentFragment();
  for (i = 0; i < boxes.length; i++) {
    var b = boxes[i], node = b[0], el;
    if (node.folder) {
      el = box(b, b[5] ? 'dir named' : 'dir');
      el.tabIndex = 0;
      el.setAttribute('role', 'button');
      el.setAttribute('aria-label', 'folder ' + node.name + ', ' + node.files + ' files, ' + node.lines + ' lines');
      if (b[5]) el.textContent = node.name;
      out.appendChild(el);
    } else if (onCanvas) {
      painted.push(b);
    } else {
      el = box(b, 'tile');
      el.style.background = tileColour(node);
      el.dataset.lines = node.lines;
      el.dataset.code = node.code;
      if (b[3] > 48 && b[4] > 16) el.textContent = node.name;
      out.appendChild(el);
    }
  }
  if (onCanvas) {
    var canvas = document.createElement('canvas');
    var ratio = window.devicePixelRatio || 1;
    canvas.className = 'tiles';
    canvas.width = Math.round(map.clientWidth * ratio);
    canvas.height = Math.round(map.clientHeight * ratio);
    canvas.style.width = map.clientWidth + 'px';
    canvas.style.height = map.clientHeight + 'px';
    var g = canvas.getContext('2d');
    g.scale(ratio, ratio);
    var edge = getComputedStyle(document.body).backgroundColor;
    g.font = '11px system-ui, sans-serif';
    for (i = 0; i < painted.length; i++) {
      var p = painted[i];
      g.fillStyle = edge;
      g.fillRect(p[1], p[2], p[3], p[4]);
      g.fillStyle = tileColour(p[0]);
      if (p[3] > 2 && p[4] > 2) g.fillRect(p[1] + 1, p[2] + 1, p[3] - 2, p[4] - 2);
      else g.fillRect(p[1], p[2], p[3], p[4]);
      if (p[3] > 48 && p[4] > 16) {
        g.fillStyle = '#111';
        g.save();
        g.beginPath(); g.rect(p[1], p[2], p[3] - 2, p[4]); g.clip();
        g.fillText(p[0].name, p[1] + 4, p[2] + 13);
        g.restore();
      }
    }
    out.appendChild(canvas);
  }
  map.textContent = '';
  map.appendChild(out);
  map.dataset.shown = pathOf(current);
  document.getElementById('note').textContent = hidden > 0 ?
    hidden + (hidden === 1 ? ' file is' : ' files are') + ' too small to show here; zoom in to see them.' : '';
  var bar = document.getElementById('pathbar');
  bar.textContent = '';
  var chain = [];
  for (var n = current; n; n = n.parent) chain.unshift(n);
  chain.forEach(function (node, i) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = i === 0 ? (data.root || '(root)') : node.name + sep;
    if (node === current) b.setAttribute('aria-current', 'location');
    b.addEventListener('click', function () { zoom(node); });
    bar.appendChild(b);
  });
}
function zoom(node) {
  if (!node || !node.folder || node === current) return;
  current = node;
  render();
  (map.querySelector('.dir') || map).focus();
}
// A click on a folder zooms into it; on a file, into the folder below the one shown that
// holds it.
// The painted file tile under the pointer, if any.
function paintedAt(e) {
  if (!painted) return null;
  var r = map.getBoundingClientRect(), x = e.clientX - r.left, y = e.clientY - r.top;
  for (var i = 0; i < painted.length; i++) {
    var p = painted[i];
    if (x >= p[1] && x < p[1] + p[3] && y >= p[2] && y < p[2] + p[4]) return p[0];
  }
  return null;
}
map.addEventListener('click', function (e) {
  var el = e.target.closest('.dir, .tile');
  var node = paintedAt(e) || (el && el.node);
  if (!node) return;
  if (!node.folder) {
    while (node.parent && node.parent !== current) node = node.parent;
    if (!node.folder) return;
  }
  zoom(node);
});
map.addEventListener('keydown', function (e) {
  if ((e.key === 'Enter' || e.key === ' ') && e.target.node) { e.preventDefault(); zoom(e.target.node); }
  if ((e.key === 'Escape' || e.key === 'Backspace') && current.parent) { e.preventDefault(); zoom(current.parent); }
});
function show(e) {
  var el = e.target.closest && e.target.closest('.dir, .tile');
  if (!el || !el.node) return;
  var node = (e.type === 'mousemove' && paintedAt(e)) || el.node;
  el.title = tip(node);
  info.textContent = el.title.replace(/\n/g, '   ');
}
map.addEventListener('mouseover', show);
map.addEventListener('mousemove', function (e) { if (painted) show(e); });
map.addEventListener('focusin', show);
document.querySelectorAll('input[name=area]').forEach(function (input) {
  input.addEventListener('change', function () { measure = input.value; render(); });
});
var resizing = 0;
window.addEventListener('resize', function () { clearTimeout(resizing); resizing = setTimeout(render, 150); });

// The tables: every column sorts, the totals stand below.
function table(where, columns, rows, totals) {
  var holder = document.getElementById(where);
  var t = document.createElement('table');
  var head = t.createTHead().insertRow();
  var body = t.createTBody();
  var sortKey = null, ascending = false, all = false;
  columns.forEach(function (col) {
    var th = document.createElement('th');
    th.scope = 'col';
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = col.label;
    b.addEventListener('click', function () {
      ascending = sortKey === col.key ? !ascending : !col.num;
      sortKey = col.key;
      head.querySelectorAll('th').forEach(function (h) { h.removeAttribute('aria-sort'); });
      th.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
      rows.sort(function (a, b) {
        var x = a[col.key], y = b[col.key], c;
        if (col.num) { c = (x === null ? -1 : x) - (y === null ? -1 : y); }
        else { c = x < y ? -1 : x > y ? 1 : 0; }
        return ascending ? c : -c;
      });
      fill();
    });
    th.appendChild(b);
    head.appendChild(th);
  });
  var more = document.createElement('button');
  more.type = 'button';
  more.className = 'more';
  more.addEventListener('click', function () { all = true; fill(); });
  function fill() {
    var shown = all ? rows.length : Math.min(rows.length, LIMIT);
    var out = document.createDocumentFragment();
    for (var i = 0; i < shown; i++) {
      var tr = document.createElement('tr');
      for (var c = 0; c < columns.length; c++) {
        var td = document.createElement('td');
        var v = rows[i][columns[c].key];
        td.textContent = v === null ? (c === 1 ? 'File Open Failed' : '') : v;
        tr.appendChild(td);
      }
      out.appendChild(tr);
    }
    body.textContent = '';
    body.appendChild(out);
    more.hidden = shown === rows.length;
    more.textContent = 'Show all ' + rows.length + ' rows';
  }
  var foot = t.createTFoot().insertRow();
  columns.forEach(function (col, i) {
    var td = document.createElement('td');
    td.textContent = i === 0 ? 'Total' : totals[col.key];
    foot.appendChild(td);
  });
  fill();
  holder.appendChild(t);
  holder.appendChild(more);
}
function counts(n, name) {
  var failed = !!n.failed;
  return { name: name, files: n.files, lines: failed ? null : n.lines, code: failed ? null : n.code,
    comment: failed ? null : n.comment, blank: failed ? null : n.blank, both: failed ? null : both(n) };
}
var numbers = [{ key: 'lines', label: 'Lines', num: true }, { key: 'code', label: 'Code', num: true },
  { key: 'comment', label: 'Comment', num: true }, { key: 'blank', label: 'Blank', num: true },
  { key: 'both', label: 'Both', num: true }];
var totalRow = counts({ lines: total.lines, code: total.code, comment: total.comment, blank: total.blank, files: data.files }, 'Total');
table('files', [{ key: 'name', label: 'File' }].concat(numbers),
  files.map(function (n) { return counts(n, pathOf(n)); }), totalRow);
table('folders', [{ key: 'name', label: 'Folder' }, { key: 'files', label: 'Files', num: true }].concat(numbers),
  folders.map(function (n) { return counts(n, pathOf(n)); }), totalRow);
var groups = {};
if (byLanguage) document.getElementById('groups-heading').textContent = 'Languages';
files.forEach(function (n) {
  if (n.failed) return;
  var dot = n.name.lastIndexOf('.');
  var ext = byLanguage ? n.language :
    dot > 0 && dot + 1 < n.name.length ? n.name.slice(dot).toLowerCase() : '(none)';
  var g = groups[ext] || (groups[ext] = { name: ext, files: 0, lines: 0, code: 0, comment: 0, blank: 0 });
  g.files++; g.lines += n.lines; g.code += n.code; g.comment += n.comment; g.blank += n.blank;
});
table('groups', [{ key: 'name', label: byLanguage ? 'Language' : 'Extension' }, { key: 'files', label: 'Files', num: true }].concat(numbers),
  Object.keys(groups).map(function (k) { var g = groups[k]; g.both = both(g); return g; }), totalRow);
render();
document.documentElement.dataset.ready = 'yes';
})();
)js";
