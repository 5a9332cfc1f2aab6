// Runs in the page: the elements under root that the accessibility tree
// gives this name and, where one is asked, this role, in the order of the
// document, as puppeteer's ::-p-aria(name) finds them through the tree.
// Computed in the page, since some drivers take seconds to reach the tree;
// the name as the tree gives it: aria-labelledby, aria-label, the labels of
// a control (<label for> or one around it), an image's alt, a fieldset's
// legend, a button's value, the text inside where the role takes its name
// from it, then title and placeholder. Self-contained: a driver sends its
// source to the page.
export function elementsNamed(root, name, role) {
  const FROM_CONTENT = new Set(['button', 'cell', 'checkbox', 'columnheader', 'gridcell', 'heading', 'link',
                                'menuitem', 'menuitemcheckbox', 'menuitemradio', 'option', 'radio', 'row',
                                'rowheader', 'switch', 'tab', 'tooltip', 'treeitem']);
  const INPUT_ROLES = { button: 'button', checkbox: 'checkbox', email: 'textbox', image: 'button', number: 'spinbutton',
                        radio: 'radio', range: 'slider', reset: 'button', search: 'searchbox', submit: 'button',
                        tel: 'textbox', text: 'textbox', url: 'textbox' };
  const TAG_ROLES = { article: 'article', aside: 'complementary', button: 'button', details: 'group',
                      dialog: 'dialog', fieldset: 'group', figure: 'figure', form: 'form', hr: 'separator',
                      img: 'img', li: 'listitem', main: 'main', nav: 'navigation', ol: 'list', optgroup: 'group',
                      option: 'option', output: 'status', progress: 'progressbar', summary: 'button',
                      table: 'table', tbody: 'rowgroup', td: 'cell', textarea: 'textbox', tfoot: 'rowgroup',
                      th: 'columnheader', thead: 'rowgroup', tr: 'row', ul: 'list' };
  const tidy = (text) => text.replace(/\s+/g, ' ').trim();
  // Out of the tree: hidden, aria-hidden, inert, or not rendered (display:
  // none, visibility: hidden, inside a closed <details>).
  const hidden = (e) => {
    if (e.closest('[hidden], [aria-hidden="true"], [inert]')) return true;
    if (e.checkVisibility) return !e.checkVisibility({ visibilityProperty: true });
    return getComputedStyle(e).visibility === 'hidden' || !e.getClientRects().length;
  };
  const roleOf = (e) => {
    const given = (e.getAttribute('role') || '').trim().split(/\s+/)[0];
    if (given) return given;
    const tag = e.localName;
    if (tag === 'input') {
      const type = (e.getAttribute('type') || 'text').toLowerCase();
      if (e.hasAttribute('list') && ['text', 'search', 'email', 'tel', 'url'].includes(type)) return 'combobox';
      return INPUT_ROLES[type] || (type === 'hidden' ? null : 'textbox');
    }
    if (tag === 'select') return e.multiple || e.size > 1 ? 'listbox' : 'combobox';
    if (/^h[1-6]$/.test(tag)) return 'heading';
    if (tag === 'a' || tag === 'area') return e.hasAttribute('href') ? 'link' : null;
    if (tag === 'section') return e.hasAttribute('aria-label') || e.hasAttribute('aria-labelledby') ? 'region' : null;
    return TAG_ROLES[tag] || null;
  };
  // What a control inside a label adds to the label's text.
  const valueOf = (e) => {
    const kind = roleOf(e);
    if (kind === 'textbox' || kind === 'searchbox' || kind === 'spinbutton' || kind === 'slider') return e.value || '';
    if (kind === 'combobox' || kind === 'listbox')
      return e.selectedOptions ? [...e.selectedOptions].map((o) => o.textContent).join(' ') : '';
    return '';
  };
  const generated = (e, pseudo) => {
    const content = getComputedStyle(e, pseudo).content;
    return /^".*"$/.test(content) ? content.slice(1, -1) : '';
  };
  // The text an element's content gives: its text, each element inside
  // by its own name, hidden ones left out, blocks apart.
  const fromContent = (e, leaveOut) => {
    let text = generated(e, '::before');
    for (const node of e.childNodes) {
      if (node.nodeType === Node.TEXT_NODE) text += node.data;
      if (node.nodeType !== Node.ELEMENT_NODE || node === leaveOut || hidden(node)) continue;
      const inline = getComputedStyle(node).display.startsWith('inline');
      const part = ['input', 'select', 'textarea'].includes(node.localName) ? valueOf(node) : nameOf(node, leaveOut, true);
      text += inline ? part : ` ${part} `;
    }
    return text + generated(e, '::after');
  };
  function nameOf(e, leaveOut = null, inside = false) {
    if (!inside && e.hasAttribute('aria-labelledby')) {
      const parts = e.getAttribute('aria-labelledby').trim().split(/\s+/).map((id) => document.getElementById(id))
        .filter(Boolean).map((label) => tidy(nameOf(label, e, true) || fromContent(label, e)));
      if (parts.join('')) return tidy(parts.join(' '));
    }
    const label = e.getAttribute('aria-label');
    if (label && label.trim()) return tidy(label);
    const tag = e.localName, kind = roleOf(e);
    if (!inside && e.labels && e.labels.length) {
      const text = tidy([...e.labels].map((l) => fromContent(l, e)).join(' '));
      if (text) return text;
    }
    if ((tag === 'img' || (tag === 'input' && e.type === 'image')) && e.hasAttribute('alt')) return tidy(e.alt);
    if (tag === 'input' && ['button', 'submit', 'reset'].includes(e.type))
      return tidy(e.value || { submit: 'Submit', reset: 'Reset' }[e.type] || '');
    if (tag === 'fieldset' && e.querySelector(':scope > legend')) return tidy(fromContent(e.querySelector(':scope > legend')));
    if (tag === 'table' && e.caption) return tidy(fromContent(e.caption));
    if (tag === 'figure' && e.querySelector(':scope > figcaption')) return tidy(fromContent(e.querySelector(':scope > figcaption')));
    if (inside || FROM_CONTENT.has(kind)) {
      const text = tidy(fromContent(e, leaveOut));
      if (text) return text;
    }
    if (e.title && e.title.trim()) return tidy(e.title);
    if (e.placeholder && e.placeholder.trim()) return tidy(e.placeholder);
    return '';
  }
  return [...root.querySelectorAll('*')].filter((e) => (role == null || roleOf(e) === role) && !hidden(e) &&
                                                    (name == null || nameOf(e) === name));
}

// Runs in the page, with elementsNamed beside it: the elements a selector
// names under root, as puppeteer's would: '::-p-aria(Name)' or
// '::-p-aria([name="Name"][role="role"])' by accessible name (and role),
// anything else as CSS; ' >>> css' looks inside what was found.
export function selected(root, selector) {
  const [first, ...inside] = selector.split(' >>> ');
  let found;
  if (first.startsWith('::-p-aria(')) {
    // The name ends at the parenthesis that closes, quotes aside; CSS may follow.
    let depth = 0, quoted = false, end = 9;
    for (; end < first.length; ++end) {
      const c = first[end];
      if (c === '"') quoted = !quoted;
      else if (!quoted && c === '(') ++depth;
      else if (!quoted && c === ')' && --depth === 0) break;
    }
    const inner = first.slice(10, end), after = first.slice(end + 1);
    const fields = /^\[name="(.*?)"\](?:\[role="(.*?)"\])?$/.exec(inner);
    const [name, role] = fields ? [fields[1], fields[2] || null] : [inner, null];
    found = elementsNamed(root, name, role).filter((e) => !after || e.matches(`*${after}`));
  } else {
    found = [...root.querySelectorAll(first)];
  }
  for (const css of inside) found = found.flatMap((e) => [...e.querySelectorAll(css)]);
  return found;
}

// selected(root, selector) as a page runs it: the source a driver sends.
export const SELECTED = `(() => { ${elementsNamed.toString()}\n return ${selected.toString()}; })()`;
