// Files: a descriptor opened (or dropped on the page) and saved, the
// drawing taken into the editor, and the canvas saved as a PNG equal to
// quorl-render's.
import { $ } from '../common/dom.js';
import { say } from './status.js';

// A descriptor file's text, as quorl reads the file: a byte-order mark and
// NUL bytes are kept. { text }, or { problem } for a file that is not UTF-8
// text.
export async function readDescriptorFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  try {
    return { text: new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes) };
  } catch {
    return { problem: `${file.name} is not a text file: a descriptor is text` };
  }
}

export function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// putIn(text, note): a text for the editor, replayed. editor: its text is
// saved. work: the program's recording and picture of the canvas.
export function createFiles({ putIn, editor, work, program, timeline }) {
  async function open(file) {
    const { text, problem } = await readDescriptorFile(file);
    if (problem) say(`${problem}. Nothing was opened.`);
    else putIn(text, `Opened ${file.name}.`);
  }
  const chooser = $('file');
  $('open').addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', () => { if (chooser.files[0]) open(chooser.files[0]); });
  for (const target of [$('descriptor'), $('area')]) {
    target.addEventListener('dragover', (event) => event.preventDefault());
    target.addEventListener('drop', (event) => {
      event.preventDefault();
      if (event.dataTransfer.files[0]) open(event.dataTransfer.files[0]);
    });
  }

  $('save-descriptor').addEventListener('click', () => {
    download(new Blob([editor.text()], { type: 'text/plain' }), 'drawing.desc');
    editor.saved();
  });
  // The canvas after all of the last action's plots, as quorl-render draws it.
  $('save-png').addEventListener('click', async () => {
    const answer = await program.request({ type: 'png' });
    timeline.told(answer);
    download(answer.blob, 'quorl.png');
  });
  $('use-drawing').addEventListener('click', async () => putIn(await work.recording()));
}
