// Linked ahead of the program (--pre-js): the page in words for a screen reader, beside the canvas
// (platform/web/web_accessibility.h sends it).
//
// - The canvas is an application named by the exercise's own how-to text, in the program's
//   language: a screen reader passes touches on it through, and the exercise stays a touch.
// - #lull-controls holds a real control for each control of the page the program shows, in its
//   reading order: a button, a switch (role="switch", aria-checked) or a slider (an input of type
//   range with aria-valuetext in words). Activating one acts on the program's control as a tap
//   does (Module._lull_a11y_act). The list is rebuilt only when the program says it changed, and
//   elements of the same role are kept, so a reader's place stays.
// - #lull-live is a polite live region: the program's invitation, hints, instructions, the
//   pause's figures and the last result as they change (the program spaces them).
// The layer is off screen but not hidden: the canvas draws everything the eye needs.
(function () {
  var layer = null, list = null, live = null, generation = 0;
  var offScreen = 'position:absolute;left:-10000px;top:0;width:1px;height:1px;overflow:hidden';
  function text(id) { return Module['_lull_text'] ? ccall('lull_text', 'string', ['string'], [id]) : ''; }
  function build() {
    if (layer) return;
    layer = document.createElement('div');
    layer.id = 'lull-a11y';
    layer.style.cssText = offScreen;
    list = document.createElement('div');
    list.id = 'lull-controls';
    live = document.createElement('div');
    live.id = 'lull-live';
    live.setAttribute('aria-live', 'polite');
    live.setAttribute('role', 'status');
    layer.appendChild(list);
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
  function element(role, i) {
    var el;
    if (role === 'slider') {
      el = document.createElement('input');
      el.type = 'range';
      el.addEventListener('input', function () { act(i, 1, parseFloat(el.value)); });
    } else {
      el = document.createElement('button');
      if (role === 'switch') el.setAttribute('role', 'switch');
      el.addEventListener('click', function () { act(i, 0, 0); });
    }
    el.dataset.role = role;
    return el;
  }
  Module['lullA11yControls'] = function (gen, description) {
    build();
    labelCanvas();
    generation = gen;
    var records = description.split('\x1e').filter(function (r) { return r.length; });
    records.forEach(function (record, i) {
      var f = record.split('\x1f');
      var role = f[0], name = f[1], value = f[2], valueText = f[3];
      var el = list.children[i];
      if (!el || el.dataset.role !== role) {
        var made = element(role, i);
        if (el) list.replaceChild(made, el); else list.appendChild(made);
        el = made;
      }
      if (role === 'slider') {
        el.min = f[4];
        el.max = f[5];
        el.step = f[6];
        if (el.value !== value) el.value = value;
        el.setAttribute('aria-label', name);
        el.setAttribute('aria-valuetext', valueText);
      } else {
        if (el.textContent !== name) el.textContent = name;
        if (role === 'switch') el.setAttribute('aria-checked', value === '1' ? 'true' : 'false');
      }
    });
    while (list.children.length > records.length) list.removeChild(list.lastChild);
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
      return list ? Array.prototype.map.call(list.children, function (el) {
        return { role: el.dataset.role, name: el.getAttribute('aria-label') || el.textContent,
                 value: el.dataset.role === 'slider' ? el.value : el.getAttribute('aria-checked'),
                 valueText: el.getAttribute('aria-valuetext') };
      }) : [];
    },
    live: function () { return live ? live.textContent : ''; }
  };
})();
