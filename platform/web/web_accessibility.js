// Linked ahead of the program (--pre-js): the page in words for a screen reader, beside the canvas
// (platform/web/web_accessibility.h sends it).
//
// - The canvas is an application named by the exercise's own how-to text, in the program's
//   language: a screen reader passes touches on it through, and the exercise stays a touch.
// - #lull-controls holds a real control for each control of the page the program shows, in its
//   reading order: a button, a switch (role="switch", aria-checked), a slider (an input of type
//   range with aria-valuetext in words) or an option of a one-of choice (a native radio, the
//   choice's options in one radiogroup named by its caption). Activating one acts on the program's control as a tap
//   does (Module._lull_a11y_act). The list is rebuilt only when the program says it changed, and
//   elements of the same roles are kept, so a reader's place stays.
// - #lull-reading holds the page's tables and lists (the statistics totals as a table whose
//   labels head their rows, the latest sessions as a list), rebuilt only when they changed.
// - #lull-live is a polite live region: the program's invitation, hints, instructions, the
//   pause's figures and the last result as they change (the program spaces them).
// The layer is off screen but not hidden: the canvas draws everything the eye needs.
(function () {
  var layer = null, list = null, reading = null, live = null, generation = 0;
  var offScreen = 'position:absolute;left:-10000px;top:0;width:1px;height:1px;overflow:hidden';
  function text(id) { return Module['_lull_text'] ? ccall('lull_text', 'string', ['string'], [id]) : ''; }
  function build() {
    if (layer) return;
    layer = document.createElement('div');
    layer.id = 'lull-a11y';
    layer.style.cssText = offScreen;
    list = document.createElement('div');
    list.id = 'lull-controls';
    reading = document.createElement('div');
    reading.id = 'lull-reading';
    live = document.createElement('div');
    live.id = 'lull-live';
    live.setAttribute('aria-live', 'polite');
    live.setAttribute('role', 'status');
    layer.appendChild(list);
    layer.appendChild(reading);
    layer.appendChild(live);
    document.body.appendChild(layer);
  }
  function labelCanvas() {
    var canvas = Module['canvas'];
    if (!canvas) return;
    canvas.setAttribute('role', 'application');
    var howTo = text('id_exercise_how_to').replace(/\s*\n\s*/g, ' ');
    canvas.setAttribute('aria-label', 'lull' + (howTo && howTo !== 'id_exercise_how_to' ? ': ' + howTo : ''));
  }
  function act(i, action, value) {
    if (Module['_lull_a11y_act']) Module['_lull_a11y_act'](generation, i, action, value);
  }
  function element(role, i, group) {
    var el;
    if (role === 'slider') {
      el = document.createElement('input');
      el.type = 'range';
      el.addEventListener('input', function () { act(i, 1, parseFloat(el.value)); });
    } else if (role === 'radio') {
      // A native radio in a label: the reader says its option, its group and whether it is chosen,
      // and the arrows move between the options as they do in any form.
      el = document.createElement('label');
      var input = document.createElement('input');
      input.type = 'radio';
      input.name = 'lull-choice-' + group;
      input.addEventListener('change', function () { if (input.checked) act(i, 0, 0); });
      el.appendChild(input);
      el.appendChild(document.createElement('span'));
    } else {
      el = document.createElement('button');
      if (role === 'switch') el.setAttribute('role', 'switch');
      el.addEventListener('click', function () { act(i, 0, 0); });
    }
    el.dataset.role = role;
    return el;
  }
  // The controls by index (a radio sits inside its group's element), and the shape they were made
  // for: the roles and the groups. The same shape keeps its elements, so a reader's place stays.
  var controls = [], shape = '';
  Module['lullA11yControls'] = function (gen, description) {
    build();
    labelCanvas();
    generation = gen;
    var records = description.split('\x1e').filter(function (r) { return r.length; }).map(function (r) {
      return r.split('\x1f');
    });
    var newShape = records.map(function (f) { return f[0] + (f[0] === 'radio' ? ':' + f[7] : ''); }).join('|');
    if (newShape !== shape) {
      shape = newShape;
      list.textContent = '';
      controls = [];
      var group = null, groupName = null, groups = 0;
      records.forEach(function (f, i) {
        if (f[0] !== 'radio') group = groupName = null;
        else if (!group || groupName !== f[7]) {
          group = document.createElement('div');
          group.setAttribute('role', 'radiogroup');
          groupName = f[7];
          ++groups;
          list.appendChild(group);
        }
        var el = element(f[0], i, groups);
        (group || list).appendChild(el);
        controls.push(el);
      });
    }
    records.forEach(function (f, i) {
      var role = f[0], name = f[1], value = f[2], valueText = f[3];
      var el = controls[i];
      if (role === 'slider') {
        el.min = f[4];
        el.max = f[5];
        el.step = f[6];
        if (el.value !== value) el.value = value;
        el.setAttribute('aria-label', name);
        el.setAttribute('aria-valuetext', valueText);
      } else if (role === 'radio') {
        var span = el.lastChild, input = el.firstChild;
        if (span.textContent !== name) span.textContent = name;
        input.checked = value === '1';
        if (el.parentNode.getAttribute('aria-label') !== f[7]) el.parentNode.setAttribute('aria-label', f[7]);
      } else {
        if (el.textContent !== name) el.textContent = name;
        if (role === 'switch') el.setAttribute('aria-checked', value === '1' ? 'true' : 'false');
      }
    });
  };
  Module['lullA11yReading'] = function (description) {
    build();
    reading.textContent = '';
    var box = null, kind = null, caption = null;
    description.split('\x1e').forEach(function (record) {
      if (!record.length) return;
      var f = record.split('\x1f');
      if (!box || kind !== f[0] || caption !== f[1]) {
        kind = f[0];
        caption = f[1];
        box = document.createElement(kind === 'row' ? 'table' : 'ul');
        if (caption) box.setAttribute('aria-label', caption);
        reading.appendChild(box);
      }
      if (kind === 'row') {
        var tr = document.createElement('tr');
        var th = document.createElement('th');
        th.scope = 'row';
        th.textContent = f[2];
        tr.appendChild(th);
        f.slice(3).forEach(function (cell) {
          var td = document.createElement('td');
          td.textContent = cell;
          tr.appendChild(td);
        });
        box.appendChild(tr);
      } else {
        var li = document.createElement('li');
        li.textContent = f[2];
        box.appendChild(li);
      }
    });
  };
  Module['lullA11yAnnounce'] = function (words) {
    build();
    // A new node for each, so a reader speaks the same words twice when they come twice.
    live.textContent = '';
    var p = document.createElement('p');
    p.textContent = words.replace(/\s*\n\s*/g, ' ');
    live.appendChild(p);
  };
  window.lullA11y = {
    controls: function () {
      return controls.map(function (el) {
        var role = el.dataset.role;
        return { role: role, name: el.getAttribute('aria-label') || el.textContent,
                 value: role === 'slider' ? el.value
                      : role === 'radio' ? String(el.firstChild.checked) : el.getAttribute('aria-checked'),
                 valueText: el.getAttribute('aria-valuetext'),
                 group: role === 'radio' ? el.parentNode.getAttribute('aria-label') : null };
      });
    },
    live: function () { return live ? live.textContent : ''; }
  };
})();
